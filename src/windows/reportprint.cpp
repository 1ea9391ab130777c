/*
 * Gathers a station's report into a sheet and paints it on a paged device. MakeReportSheet expands
 * the template and stores the charts and the footer; PaintReportSheet sets the two halves of the
 * text side by side, with the profile chart at the top right, and gives the psychrometric chart a
 * second page. Page layout and resolution must be set before painting, because all positions are
 * worked out from the device's size, and SaveReportPdf keeps that order.
 */
#include "reportprint.h"

#include "designvalues.h"
#include "errors.h"
#include "pageproducer.h"
#include "profilechart.h"
#include "markupescape.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace aerolune {

TReportSheet MakeReportSheet(const TWeather& w, const std::string& Template, int Choice,
                             UnitSystem Units, const std::string& SourcesCsv,
                             const TReportExtras& Extras, const std::string& Origin,
                             const std::string& SourceText) {
    TReportSheet s;
    TReportTags tags(w, Units, Extras);
    tags.Origin = Origin;
    s.Html = QString::fromUtf8(ExpandTemplate(Template, tags));
    // The station is captured by value, so the sheet can be painted after the caller's w is gone.
    s.Chart = [w, Choice, Units](QPainter& p, const QRectF& box) {
        return PaintProfileChart(p, box, w, Choice, Units, QSize(640, 460));
    };
    // A SourceText that is not empty takes the place of the line looked up in SourcesCsv.
    s.Footer = QString::fromUtf8(SourceText.empty() ? StationSourceLine(SourcesCsv, w)
                                                    : SourceText);
    s.PsychroChart.Units = TPsyUnits{Units};
    s.PsychroChart.SetStation(w);
    s.WithPsychroChart = true;
    return s;
}

void SetupReportPage(QPagedPaintDevice& Device, UnitSystem Units) {
    const QPageSize size(Units == UnitSystem::IP ? QPageSize::Letter : QPageSize::A4);
    Device.setPageLayout(
        QPageLayout(size, QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

namespace {

// The report page's two halves for paper: the text before the template's
// "<!--print-column-->" mark and, with the page's head, the text after it.
std::pair<QString, QString> SplitForPrint(const QString& html) {
    const QString mark = QStringLiteral("<!--print-column-->");
    const qsizetype at = html.indexOf(mark);
    // Without the mark the whole page goes to the left column, and the empty second half makes
    // PaintHtml paint nothing.
    if (at < 0) return {html, QString()};
    const qsizetype bodyOpen = html.indexOf(QStringLiteral("<body"));
    // The body tag may carry attributes, so its end is searched for separately. Everything up to
    // there is repeated before the second half, which keeps the page's styles in both columns.
    const qsizetype bodyEnd = bodyOpen < 0 ? -1 : html.indexOf(QLatin1Char('>'), bodyOpen);
    const QString head = bodyEnd < 0 ? QString() : html.left(bodyEnd + 1);
    return {html.left(at) + QStringLiteral("</body></html>"), head + html.mid(at + mark.size())};
}

// Lays html out layoutWidth wide and paints it into box, shrunk to fit;
// returns the height it took.
double PaintHtml(QPainter& p, const QString& html, const QRectF& box, double layoutWidth) {
    if (html.isEmpty() || box.height() <= 0) return 0;
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    doc.setTextWidth(layoutWidth);
    const QSizeF size = doc.documentLayout()->documentSize();
    // A table wider than the layout width makes the document wider.
    const double width = std::max(layoutWidth, size.width());
    // The limit of 1.0 keeps short text from being enlarged, and the least height of 1.0 avoids a
    // division by zero. A document of 470 by 1000 in a box of 380 by 500 gets the smaller of 0.81
    // and 0.5, and so takes a height of 500.
    const double scale =
        std::min({box.width() / width, box.height() / std::max(1.0, size.height()), 1.0});
    p.save();
    p.translate(box.topLeft());
    p.scale(scale, scale);
    doc.drawContents(&p, QRectF(0, 0, width, size.height()));
    p.restore();
    return size.height() * scale;
}

} // namespace

void PaintReportSheet(QPagedPaintDevice& Device, const TReportSheet& Sheet) {
    QPainter p;
    if (!p.begin(&Device)) throw EInOutError("Cannot start printing.");
    // Work in points (1/72 inch) whatever the device's resolution.
    const double toDevice = Device.logicalDpiX() / 72.0;
    // At 300 dots per inch one point is about 4.17 device units, so a printable width of 3000
    // units becomes 720 points.
    p.scale(toDevice, toDevice);
    const QRectF pts(0, 0, Device.width() / toDevice, Device.height() / toDevice);

    const double footerHeight = Sheet.Footer.isEmpty() ? 0 : 12;
    const double gap = 14;
    const double leftWidth = (pts.width() - gap) * 0.5;
    const double height = pts.height() - footerHeight;
    const QRectF left(pts.left(), pts.top(), leftWidth, height);
    const QRectF right(left.right() + gap, pts.top(), pts.width() - leftWidth - gap, height);

    const auto [first, second] = SplitForPrint(Sheet.Html);
    PaintHtml(p, first, left, 470);

    double top = right.top();
    if (Sheet.Chart) {
        // The chart returns the height it really used, at most half the column, and the text below
        // starts 6 points after it. Without a chart the text starts at the top.
        top += Sheet.Chart(p, QRectF(right.topLeft(), QSizeF(right.width(), right.height() * 0.5))) +
               6;
    }
    // Laid out 600 wide against 470 on the left, this half is shrunk more to fit a column of the
    // same width.
    PaintHtml(p, second, QRectF(right.left(), top, right.width(), right.bottom() - top), 600);

    const auto paintFooter = [&] {
        if (Sheet.Footer.isEmpty()) return;
        QFont small(QStringLiteral("sans-serif"));
        small.setPixelSize(8); // points, in this painter's units
        p.setFont(small);
        p.setPen(QColor(0x55, 0x55, 0x55));
        p.drawText(QRectF(pts.left(), pts.bottom() - footerHeight, pts.width(), footerHeight),
                   Qt::AlignLeft | Qt::AlignBottom, Sheet.Footer);
    };
    paintFooter();
    if (Sheet.WithPsychroChart) {
        if (!Device.newPage()) throw EInOutError("Cannot start a new page.");
        // The painter stays active across the page change and keeps its scale, so the same point
        // rectangle and footer serve the second page.
        PaintPsychroChart(p, QRectF(pts.left(), pts.top(), pts.width(), height), Sheet.PsychroChart);
        paintFooter();
    }
    p.end();
}

void SaveReportPdf(const QString& FileName, const TReportSheet& Sheet, UnitSystem Units) {
    {
        // Tries the file first to report a failure with the system's reason. The inner block
        // closes it again before the PDF writer opens the same name; an existing file is emptied
        // by this.
        QFile probe(FileName);
        if (!probe.open(QIODevice::WriteOnly))
            throw EInOutError("Cannot create file \"" + FileName.toStdString() + "\". " +
                              probe.errorString().toStdString());
    }
    QPdfWriter pdf(FileName);
    pdf.setTitle(QStringLiteral("Aerolune report"));
    pdf.setCreator(QStringLiteral("Aerolune"));
    pdf.setResolution(300);
    SetupReportPage(pdf, Units);
    PaintReportSheet(pdf, Sheet);
}

QString ReportPdfName(const TWeather& w) {
    QString name = QStringLiteral("Aerolune report ") + QString::fromUtf8(AsUtf8(w.Station));
    if (!w.WMONumber.empty()) name += QStringLiteral(" ") + QString::fromUtf8(AsUtf8(w.WMONumber));
    QString clean;
    // Drops control characters and those Windows forbids in file names. Removing the slash from "A
    // / B" leaves two spaces, which simplified() below joins into one.
    for (const QChar c : name)
        if (!QStringLiteral("/\\:*?\"<>|").contains(c) && c.unicode() >= 32) clean += c;
    return clean.simplified() + QStringLiteral(".pdf");
}

} // namespace aerolune
