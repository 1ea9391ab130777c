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
#include "pagereader.h"
#include "reportextras.h"
#include "reporttools.h"
#include "uiseams.h"
#include "userdata.h"
#include "weather.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <utility>


std::string TMainWindow::ReportTagValue(const std::string& TagString) const {
    return aerolune::TReportTags(*Weather, ReportTools->Units(),
                                 ReportExtrasFor(*Weather))(TagString);
}

namespace {

// The page saved in the cache folder.
std::string CachedPageName() {
    return aerolune::CacheFolder + "Report/climate.htm";
}

} // namespace

std::string TMainWindow::MakeReportPage(const aerolune::TWeather& Station,
                                        aerolune::UnitSystem Units) {
    // One set of values for all the template's tags.
    aerolune::TReportTags tags(Station, Units, ReportExtrasFor(Station));
    tags.Origin = UserOriginHtml();
    return aerolune::ExpandTemplate(
        aerolune::ReadWholeFile(aerolune::AppFolder + "Report/template.htm"), tags);
}

void TMainWindow::ShowReport() {
    const std::string content = MakeReportPage(*Weather, ReportTools->Units());
    reportLines.clear();
    for (const auto& l : aerolune::SplitLines(content))
        reportLines << aerolune::FromBytes(l);

    // The run's first page, made before the window is shown, waits for the
    // view's final width (see setVisible), or for the next turn of the event
    // loop where the window is not shown by then.
    const bool first = !FReportStarted;
    FReportStarted = true;
    DropFirstPage();
    if (first && !isVisible()) {
        SaveReportPage(content);
        FFirstPage = aerolune::FromBytes(content);
        FFirstPagePending = true;
        TakeReadPage();
        QTimer::singleShot(0, this, [this] { ShowFirstPage(); });
        return;
    }
    ShowReportPage(content);
}

void TMainWindow::DropFirstPage() {
    FFirstPagePending = false;
    FFirstPage.clear();
    delete std::exchange(FFirstDocument, nullptr);
    FFirstWidest = -1;
}

void TMainWindow::TakeReadPage() {
    if (!FPageReader) return;
    auto page = FPageReader->Take(FFirstPage, reportView->document()->defaultFont());
    FPageReader.reset();
    if (!page.Document) return;
    FFirstDocument = page.Document.release();
    FFirstDocument->setParent(reportView);
    FFirstWidest = page.WidestTable;
    FFirstPage.clear();
}

const QTextDocument& TMainWindow::FittedPage() {
    if (!FFirstPagePending) return *reportView->document();
    if (FFirstDocument == nullptr) {
        // The view's own settings (font, margin, style), its page read anew;
        // the view shows this document once the window is on the screen.
        FFirstDocument = reportView->document()->clone(reportView);
        FFirstDocument->setHtml(FFirstPage);
        FFirstPage.clear();
    }
    return *FFirstDocument;
}

void TMainWindow::ShowFirstPage() {
    if (FFirstPagePending) {
        FFirstPagePending = false;
        if (FFirstDocument != nullptr) {
            // Measured with the view's fonts as the view lays them out.
            FFirstDocument->documentLayout()->setPaintDevice(reportView->viewport());
            reportView->setDocument(std::exchange(FFirstDocument, nullptr));
        } else
            reportView->setHtml(std::exchange(FFirstPage, QString()));
    }
    // Laid out with the bar beside it, a page that needs the bar (nearly
    // always) keeps it without a second layout; one that does not loses it.
    if (FReportBarUntilShown && isVisible()) {
        FReportBarUntilShown = false;
        reportView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

bool TMainWindow::SaveReportPage(const std::string& content) {
    // A page of its own for every run would be a file nobody asked for: the
    // cache holds one, rewritten on each refresh, which any browser opens.
    if (aerolune::CacheFolder.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(aerolune::CacheFolder + "Report", ec);
    try {
        aerolune::SaveLines(CachedPageName(), aerolune::SplitLines(content));
    } catch (const aerolune::EInOutError&) {
        return false;
    }
    return true;
}

void TMainWindow::ShowReportPage(const std::string& content) {
    if (!SaveReportPage(content)) {
        reportView->setHtml(aerolune::FromBytes(content));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(CachedPageName()));
    if (reportView->source() == url)
        reportView->reload();
    else
        reportView->setSource(url);
}
