// The report page: the template with its tags replaced by the current
// station's values, saved in the user's cache folder and shown in reportView.
// Where the cache cannot be written the page is shown from memory.
#include "mainwindow.h"

#include "designvalues.h"
#include "errors.h"
#include "fixedpoint.h"
#include "folders.h"
#include "globals.h"
#include "lineio.h"
#include "pageproducer.h"
#include "reportextras.h"
#include "reporttools.h"
#include "uiseams.h"
#include "userdata.h"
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
    aerolune::TReportTags tags(*Weather, ReportTools->Units(), ReportExtrasFor(*Weather));
    tags.Origin = UserOriginHtml();
    const std::string content = aerolune::ExpandTemplate(aerolune::ReadWholeFile(templateName), tags);
    const std::vector<std::string> lines = aerolune::SplitLines(content);
    reportLines.clear();
    for (const auto& l : lines)
        reportLines << aerolune::FromBytes(l);

    // A page of its own for every run would be a file nobody asked for: the
    // cache holds one, rewritten on each refresh, which any browser opens.
    const std::string pageName = aerolune::CacheFolder + "Report/climate.htm";
    bool saved = !aerolune::CacheFolder.empty();
    if (saved) {
        std::error_code ec;
        std::filesystem::create_directories(aerolune::CacheFolder + "Report", ec);
        try {
            aerolune::SaveLines(pageName, lines);
        } catch (const aerolune::EInOutError&) {
            saved = false;
        }
    }
    if (!saved) {
        reportView->setHtml(aerolune::FromBytes(content));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(pageName));
    if (reportView->source() == url)
        reportView->reload();
    else
        reportView->setSource(url);
}
