// The arithmetic of the chart, kept apart from the painting: the choice of
// round steps and ranges (the scale engine), the mapping of data values to
// axis units and pixels (the scale map) and the placement of the tick lines
// and numbers of both scales.
#pragma once

#include "charttypes.h"

#include <functional>
#include <string>
#include <vector>

namespace aerolune {

// Scale and read-out numbers: limit and default format of ChooseFloatFormat.
inline constexpr int LabelLimit = 9999;
inline constexpr const char* LabelFormat = "%4.2g";

// The linear tick step for a raw step R (0.0001, 0.0002, 0.0005, ... 250, 300,
// 500), and beyond 500.1 R rounded up to a multiple of 500.
double TickStep(double R);
// A tenth of the first value of 0.001, 0.002, 0.005, ... 50000 not below R;
// above 50000, R / 10 rounded up to a multiple of 10000.
double NiceStep(double R);
// The largest of 0.001, 0.002, 0.005, ... 500 not above V (V itself up to
// 0.001, V rounded down to a multiple of 100 from 500 on).
double NiceFloor(double V);
// A round start of a logarithmic range whose top is M.
double LogStart(double M);
// The first power of ten (1e-3 .. 1e7) above Last that V has reached (with a
// tolerance of 0.001): returned, stored in Last, IsDecade set. Otherwise V is
// returned, Last kept and IsDecade cleared.
double NextDecade(double& Last, bool& IsDecade, double V);
// True when some element equals V exactly.
bool HasValue(const std::vector<double>& AList, double V);

// The text of a scale number: the value formatted by its magnitude, without
// redundant zeros (5 -> "5", 12.5 -> "12.5", 0.25 -> "0.25").
std::string ScaleNumber(double V);

// The major (decades, the range's ends) and minor values of a logarithmic
// scale from Min to Max, in data units.
struct TLogTicks {
    std::vector<double> Majors;
    std::vector<double> Minors;
};
TLogTicks LogTickLists(double Min, double Max);

// One tick of a drawn scale: its value in data units, its pixel along the
// axis, its number and whether the number is written.
struct TScaleTick {
    double Value = 0;
    int Pixel = 0;
    std::string Text;
    bool Numbered = true;
};

// Measures the width in pixels of a scale number in the scale's font.
using TTextWidthFunc = std::function<int(const std::string&)>;

// The scale map of the chart: stored ranges in axis units (base-10 logarithms
// on a logarithmic axis), margins, the plot rectangle inside the drawing area
// and the pixels per axis unit.
class TChartScales {
  public:
    TChartScales() = default;
    virtual ~TChartScales() = default;

    TScaleType ScaleType() const { return FScaleType; }
    // Keeps the four range values as they read.
    void SetScaleType(TScaleType Value);

    // The range values in data units; written values are stored in axis units.
    double XMin() const { return AxisToX(FXMin); }
    double XMax() const { return AxisToX(FXMax); }
    double YMin() const { return AxisToY(FYMin); }
    double YMax() const { return AxisToY(FYMax); }
    void SetXMin(double Value) { FXMin = XToAxis(Value); }
    void SetXMax(double Value) { FXMax = XToAxis(Value); }
    void SetYMin(double Value) { FYMin = YToAxis(Value); }
    void SetYMax(double Value) { FYMax = YToAxis(Value); }

    int LeftMargin() const { return FLeftMargin; }
    int RightMargin() const { return FRightMargin; }
    int TopMargin() const { return FTopMargin; }
    int BottomMargin() const { return FBottomMargin; }
    void SetLeftMargin(int Value) { FLeftMargin = Value; }
    void SetRightMargin(int Value) { FRightMargin = Value; }
    void SetTopMargin(int Value) { FTopMargin = Value; }
    void SetBottomMargin(int Value) { FBottomMargin = Value; }

    // Tick positions a linear scale aims at; values below 2 are stored as 2.
    int ScaleXTicks() const { return FScaleXTicks; }
    int ScaleYTicks() const { return FScaleYTicks; }
    void SetScaleXTicks(int Value) { FScaleXTicks = Value < 2 ? 2 : Value; }
    void SetScaleYTicks(int Value) { FScaleYTicks = Value < 2 ? 2 : Value; }

    bool XIsLog() const { return FScaleType == stlnXY || FScaleType == stlnXlnY; }
    bool YIsLog() const { return FScaleType == stXlnY || FScaleType == stlnXlnY; }
    double XToAxis(double V) const;
    double YToAxis(double V) const;
    double AxisToX(double V) const;
    double AxisToY(double V) const;

    // Recomputes the plot rectangle and the scales from the margins, the
    // drawing area and the stored ranges.
    void UpdateScales();
    TPoint DataToPixel(double X, double Y) const;
    TDoublePoint PixelToData(int PX, int PY) const;
    bool InPlotArea(int PX, int PY) const;
    bool InDataRange(double X, double Y) const;

    void SetXRange(double AMin, double AMax);
    void SetYRange(double AMin, double AMax);
    // A round Y range (and on a linear Y axis a tick count of at most about
    // AMaxTicks) covering ADataMin..ADataMax, its lower end not below ALowLimit.
    void AutoScaleY(int AMaxTicks, double ADataMin, double ADataMax, double ALowLimit);

    // The ticks of the X and Y scales as drawn with the current plot
    // rectangle; empty when the range is empty. A logarithmic scale leaves out
    // the numbers of minor ticks that would touch a number already placed:
    // along X measured with TextWidth, along Y with the half text height H.
    std::vector<TScaleTick> XScaleTicks(const TTextWidthFunc& TextWidth) const;
    std::vector<TScaleTick> YScaleTicks(int H) const;

    const TRect& PlotRect() const { return FPlotRect; }
    int PlotWidth() const { return FPlotWidth; }
    int PlotHeight() const { return FPlotHeight; }
    long double XScale() const { return FXScale; }
    long double YScale() const { return FYScale; }
    int DrawWidth() const { return FDrawWidth; }
    int DrawHeight() const { return FDrawHeight; }

  protected:
    TScaleType FScaleType = stXY;
    double FXMin = 1, FXMax = 10, FYMin = 1, FYMax = 10; // axis units
    int FLeftMargin = 40, FRightMargin = 20, FTopMargin = 25, FBottomMargin = 40;
    int FScaleXTicks = 6, FScaleYTicks = 6;
    int FDrawWidth = 0, FDrawHeight = 0;
    TRect FPlotRect;
    int FPlotWidth = 0, FPlotHeight = 0;
    long double FXScale = 0, FYScale = 0; // pixels per axis unit
};

} // namespace aerolune
