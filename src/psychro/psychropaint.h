// Painting the psychrometric chart onto any QPainter: the window, the PNG and
// SVG files and printed pages all go through PaintPsychroChart.
#pragma once

#include "psychrochart.h"

#include <QRectF>
#include <QString>

#include <vector>

class QPainter;
class QSize;

namespace aerolune {

class TWeather;

// Everything one chart shows: the station's title, pressure and design
// points, the window and units, and the lines built for them.
struct TPsychroChartData {
    QString Title;
    double Pressure = 101.325;
    TPsyRange Range;
    TPsyUnits Units;
    bool FullChart = false;
    bool WithVolume = true;
    std::vector<TDesignPoint> Points;
    std::vector<std::string> Notes;
    std::vector<TPsyLine> Lines;

    // Takes the station's title, pressure, points and notes, then fits the
    // window and builds the lines.
    void SetStation(const TWeather& W);
    // Chooses the window (fitted to the points or the full chart) and builds
    // the lines again; call after changing FullChart, Units or WithVolume.
    void Rebuild();
};

// The plot rectangle of the chart drawn into Area: the margins hold the
// title, the scales and the notes.
QRectF PsychroPlotRect(const QRectF& Area, const TPsychroChartData& Data);
// The mapping of that plot rectangle.
TPsyMapping PsychroMapping(const QRectF& Area, const TPsychroChartData& Data);

// Where a design point and its tag go. A point of the winter corner is
// tagged in the inset (its marker shows in both); a tag that could not sit
// next to its marker is joined to it by a leader line.
struct TPsyTagPlace {
    std::size_t Point = 0; // index into TPsychroChartData::Points
    bool InInset = false;
    QPointF Marker;
    QRectF Tag;
    bool Leader = false;
};

// The places of everything on the chart drawn into Area.
struct TPsychroLayout {
    QRectF Plot;
    TPsyMapping Mapping;
    QRectF Legend;
    // The winter corner: an enlarged inset of the cold, dry end of the
    // chart, where the heating and humidification points of a cold station
    // lie close together on the dry-air line. Empty when no inset is drawn.
    QRectF Inset;
    TPsyMapping InsetMapping;
    std::vector<TPsyTagPlace> Tags;
    // Every point outside the window, by name.
    std::vector<std::string> Outside;
    // The station's notes, then one line per point outside the window.
    std::vector<QString> Notes;
};
TPsychroLayout LayoutPsychroChart(const QRectF& Area, const TPsychroChartData& Data);

// Paints the whole chart into Area.
void PaintPsychroChart(QPainter& Painter, const QRectF& Area, const TPsychroChartData& Data);

// Writes the chart as a PNG image or an SVG drawing of the given size in
// pixels. False when the file cannot be written.
bool SavePsychroPng(const TPsychroChartData& Data, const QString& FileName, const QSize& Size);
bool SavePsychroSvg(const TPsychroChartData& Data, const QString& FileName, const QSize& Size);

} // namespace aerolune
