// The daily temperature profile on a chart panel: the design day of a month
// in the chosen units, with its title, axis titles, legend and an hh:mm
// read-out.
#pragma once

#include "units.h"
#include "weather.h"

#include <QImage>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

namespace aerolune {

class TChartPanel;
struct TFont;

// The entries of the month list beside the months 0 to 11.
inline constexpr int HotMonthChoice = 12;
inline constexpr int ColdMonthChoice = 13;

// The month (0 = January .. 11) of an entry of the month list: 0..11 the
// months, 12 the hottest, 13 the coldest month; -1 when the station's
// hottest or coldest month is not a month.
int ProfileMonth(const TWeather& w, int Choice);

// "2 % design day, July".
QString ProfileTitle(int Month);

// An hour of the day as "hh:mm" (7.5 gives "07:30", 24 gives "24:00").
QString HourText(double Hour);

// Sets the chart's labels, read-out and both scales in Font.
void SetProfileChartFont(TChartPanel& Chart, const TFont& Font);

// Rebuilds the chart for the station and the month list's entry Choice:
// two lines of 25 points (wet bulb blue, dry bulb red), X 0 to 24, a round Y
// range, and redraws it. An entry without a month leaves the chart empty.
void DrawProfileChart(TChartPanel& Chart, const TWeather& w, int Choice, UnitSystem Units);

// The same chart laid out at Size (logical pixels) and drawn through the
// painter as vectors, scaled into Box with its aspect kept, at Box's top
// left: for printing and PDF. Returns the height it took.
double PaintProfileChart(QPainter& Painter, const QRectF& Box, const TWeather& w, int Choice,
                         UnitSystem Units, QSize Size);

} // namespace aerolune
