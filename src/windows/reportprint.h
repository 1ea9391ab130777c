// The report on paper: the report page, the daily profile chart beside it
// and the data source in a footer, on one landscape page; the station's
// psychrometric chart follows on a second page.
#pragma once

#include "datasetextras.h"
#include "psychropaint.h"
#include "units.h"
#include "weather.h"

#include <QRectF>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace aerolune {

struct TReportSheet {
    QString Html;   // the generated report page
    // Paints the profile chart into a box of the page, as vectors; returns
    // the height it took. Empty for no chart.
    std::function<double(QPainter& Painter, const QRectF& Box)> Chart;
    QString Footer; // the source line
    bool WithPsychroChart = false;
    TPsychroChartData PsychroChart; // the design points on the psychrometric chart
};

// The sheet of the current station: the report page from Template (the
// report template's text) in Units with the Extras of the record, the chart
// of the month list's entry Choice, and the station's line of SourcesCsv. For
// a station of the user's own weather file, Origin fills the report's "origin"
// tag and SourceText (when not empty) is the footer instead.
TReportSheet MakeReportSheet(const TWeather& w, const std::string& Template, int Choice,
                             UnitSystem Units, const std::string& SourcesCsv,
                             const TReportExtras& Extras = {}, const std::string& Origin = {},
                             const std::string& SourceText = {});

// Sets the page: A4 for SI, Letter for IP, landscape, 10 mm margins.
void SetupReportPage(QPagedPaintDevice& Device, UnitSystem Units);

// Paints the sheet on one page of the device, shrinking the report page to
// fit when it is taller than the page; the psychrometric chart, when the
// sheet holds one, on the next page.
void PaintReportSheet(QPagedPaintDevice& Device, const TReportSheet& Sheet);

// Writes the sheet as a PDF file; throws EInOutError when it cannot be
// written.
void SaveReportPdf(const QString& FileName, const TReportSheet& Sheet, UnitSystem Units);

// "Aerolune report <station> <WMO>.pdf", with characters that do not belong
// in a file name left out.
QString ReportPdfName(const TWeather& w);

} // namespace aerolune
