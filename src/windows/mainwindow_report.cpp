// The report page: the template with its tags replaced by the current
// station's values, saved beside the template (or in the user's folder when the
// program's folder is read-only) and shown in reportView.
#include "mainwindow.h"

#include "designvalues.h"
#include "fixedpoint.h"
#include "folders.h"
#include "globals.h"
#include "lineio.h"
#include "pageproducer.h"
#include "reportextras.h"
#include "reporttools.h"
#include "uiseams.h"
#include "weather.h"

#include <QTextBrowser>
#include <QUrl>

#include <filesystem>


std::string TMainWindow::ReportTagValue(const std::string& TagString) const {
    return aerolune::TReportTags(*Weather, ReportTools->Units(),
                                 ReportExtrasFor(*Weather))(TagString);
}

void TMainWindow::ShowReport() {
    const std::string templateName = aerolune::AppFolder + "Report/template.htm";
    // One set of values for all the template's tags.
    const aerolune::TReportTags tags(*Weather, ReportTools->Units(), ReportExtrasFor(*Weather));
    const std::string content = aerolune::ExpandTemplate(aerolune::ReadWholeFile(templateName), tags);
    const std::vector<std::string> lines = aerolune::SplitLines(content);
    reportLines.clear();
    for (const auto& l : lines)
        reportLines << aerolune::FromBytes(l);

    // Beside the template, or in the user's folder when the program's own
    // folder is read-only.
    const std::string output = aerolune::OutputFolder();
    if (output != aerolune::AppFolder) {
        std::error_code ec;
        std::filesystem::create_directories(output + "Report", ec);
    }
    const std::string pageName = output + "Report/climate.htm";
    aerolune::SaveLines(pageName, lines);

    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(pageName));
    if (reportView->source() == url)
        reportView->reload();
    else
        reportView->setSource(url);
}
