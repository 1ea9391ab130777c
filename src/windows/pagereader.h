// A report page read into a document, and its widest table measured, on a
// thread of its own while the window is being made.
#pragma once

#include <QFont>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <thread>

class QTextDocument;
class QThread;

namespace aerolune {

class TPageReader {
  public:
    // Starts reading Html into a document whose default font is DefaultFont.
    TPageReader(QString Html, QFont DefaultFont);
    // Waits for the reading.
    ~TPageReader();
    TPageReader(const TPageReader&) = delete;
    TPageReader& operator=(const TPageReader&) = delete;

    struct TPage {
        // Belongs to the thread that made the reader.
        std::unique_ptr<QTextDocument> Document;
        qreal WidestTable = 0; // WidestReportTable of the document
    };
    // Waits for the reading and gives its page, where it was read from this
    // Html with this DefaultFont; else (and a second time) a page without a
    // document.
    TPage Take(const QString& Html, const QFont& DefaultFont);

  private:
    const QString FHtml;
    const QFont FFont;
    QThread* const FOwner;
    TPage FPage;
    std::thread FReading;
};

} // namespace aerolune
