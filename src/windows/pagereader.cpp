#include "pagereader.h"

#include "mainwindow.h"

#include <QTextDocument>
#include <QThread>

#include <utility>

namespace aerolune {

TPageReader::TPageReader(QString Html, QFont DefaultFont)
    : FHtml(std::move(Html)), FFont(std::move(DefaultFont)), FOwner(QThread::currentThread()) {
    // Nothing else touches the members the thread writes until it is joined.
    FReading = std::thread([this] {
        auto page = std::make_unique<QTextDocument>();
        page->setDefaultFont(FFont);
        // Laid out by the view that shows it, at its width (a page size of
        // none keeps the document from being laid out before).
        page->setPageSize(QSizeF(0, 0));
        page->setHtml(FHtml);
        FPage.WidestTable = WidestReportTable(*page);
        page->moveToThread(FOwner);
        FPage.Document = std::move(page);
    });
}

TPageReader::~TPageReader() {
    if (FReading.joinable()) FReading.join();
}

TPageReader::TPage TPageReader::Take(const QString& Html, const QFont& DefaultFont) {
    if (FReading.joinable()) FReading.join();
    if (Html != FHtml || DefaultFont != FFont) return {};
    return std::exchange(FPage, TPage{});
}

} // namespace aerolune
