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
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <string_view>
#include <utility>


std::string TMainWindow::ReportTagValue(const std::string& TagString) const {
    return aerolune::TReportTags(*Weather, ReportTools->Units(),
                                 ReportExtrasFor(*Weather))(TagString);
}

namespace {

// The template's mark below what a window of the default size shows of the
// page.
constexpr std::string_view ReportFold = "<!--first-view-->";

} // namespace

void TMainWindow::ShowReport() {
    const std::string templateName = aerolune::AppFolder + "Report/template.htm";
    // One set of values for all the template's tags.
    aerolune::TReportTags tags(*Weather, ReportTools->Units(), ReportExtrasFor(*Weather));
    tags.Origin = UserOriginHtml();
    std::string content = aerolune::ExpandTemplate(aerolune::ReadWholeFile(templateName), tags);
    reportLines.clear();
    for (const auto& l : aerolune::SplitLines(content))
        reportLines << aerolune::FromBytes(l);

    // The run's first page: its top is laid out and painted for the first
    // frame in a part of the time the whole page takes; the whole page
    // follows once that frame is on the screen (see showEvent), or at the
    // next turn of the event loop for a window not shown by then.
    const bool first = !FReportStarted;
    FReportStarted = true;
    FReportTopOnly = false;
    FReportWhole.clear();
    FReportBelow.clear();
    const std::string::size_type fold = first ? content.find(ReportFold) : std::string::npos;
    if (fold != std::string::npos) {
        reportView->setHtml(aerolune::FromBytes(content.substr(0, fold)) +
                            QStringLiteral("</body>\n</html>\n"));
        // The window's first size needs the tables below the mark too: they
        // are read under the page's head (its style), without the top.
        const std::string::size_type body = content.find("<body");
        const std::string::size_type bodyEnd =
            body == std::string::npos ? body : content.find('>', body);
        FReportBelow = bodyEnd == std::string::npos || bodyEnd > fold
                           ? aerolune::FromBytes(content)
                           : aerolune::FromBytes(content.substr(0, bodyEnd + 1) +
                                                 content.substr(fold));
        FReportTopOnly = true;
        FReportWhole = std::move(content);
        QTimer::singleShot(0, this, [this] {
            if (!isVisible()) ShowWholeReport();
        });
        return;
    }
    ShowReportPage(content);
}

void TMainWindow::ShowWholeReport() {
    if (!FReportTopOnly) return;
    FReportTopOnly = false;
    FReportBelow.clear();
    const std::string content = std::exchange(FReportWhole, std::string());
    aerolune::RunCommand(this, [&] { ShowReportPage(content); });
}

void TMainWindow::ShowReportPage(const std::string& content) {
    // A page of its own for every run would be a file nobody asked for: the
    // cache holds one, rewritten on each refresh, which any browser opens.
    const std::string pageName = aerolune::CacheFolder + "Report/climate.htm";
    bool saved = !aerolune::CacheFolder.empty();
    if (saved) {
        std::error_code ec;
        std::filesystem::create_directories(aerolune::CacheFolder + "Report", ec);
        try {
            aerolune::SaveLines(pageName, aerolune::SplitLines(content));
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
