/*
 * Turns data values into axis units, pixels and round tick positions for the chart, and back
 * again. Ranges are held in axis units, so on a logarithmic axis a value passes through its
 * base-10 logarithm before the linear pixel arithmetic. Setters and range functions change only
 * the stored values. UpdateScales must run after a change of range, margins, scale type or drawing
 * size, because mapping and tick layout read the plot rectangle and pixel scales it caches.
 * AutoScaleY picks a range and tick count, from which YScaleTicks later derives its own step.
 */
#include "chartscales.h"

#include "floatformat.h"
#include "roundnumbers.h"

#include <cmath>

namespace aerolune {

namespace {

// Pixel coordinates stay within a range the painter handles; a value that is
// not a number lands far outside every drawing.
constexpr long double PixelLimit = 1 << 24;

// The limits are applied before the cast, since converting an out-of-range or NaN floating value
// to int is undefined. Truncation goes towards zero.
int TruncToPixel(long double V) {
    if (std::isnan(V)) return -static_cast<int>(PixelLimit);
    if (V > PixelLimit) V = PixelLimit;
    if (V < -PixelLimit) V = -PixelLimit;
    return static_cast<int>(std::trunc(V));
}

int RoundToPixel(long double V) {
    return TruncToPixel(std::nearbyint(V));
}

// A table row: Step is the answer for inputs up to and including Bound. The lookups take the first
// row that fits, so rows must stay in ascending order of Bound.
struct TBoundStep {
    double Bound;
    double Step;
};

// Each bound lies slightly above its step, so a raw step a little over a round one still gets it:
// 2.05 gives 2, while 2.2 gives 5.
constexpr TBoundStep TickSteps[] = {
    {0.00011, 0.0001}, {0.00021, 0.0002}, {0.00051, 0.0005}, {0.0011, 0.001}, {0.0021, 0.002},
    {0.0051, 0.005},   {0.011, 0.01},     {0.021, 0.02},     {0.051, 0.05},   {0.11, 0.1},
    {0.21, 0.2},       {0.51, 0.5},       {1.1, 1},          {2.1, 2},        {5.1, 5},
    {10.1, 10},        {20.1, 20},        {25.1, 25},        {50.1, 50},      {100.1, 100},
    {150.1, 150},      {200.1, 200},      {250.1, 250},      {300.1, 300},    {500.1, 500},
};

constexpr TBoundStep NiceSteps[] = {
    {0.001, 0.0001}, {0.002, 0.0002}, {0.005, 0.0005}, {0.01, 0.001}, {0.02, 0.002}, {0.05, 0.005},
    {0.1, 0.01},     {0.2, 0.02},     {0.5, 0.05},     {1, 0.1},      {2, 0.2},      {5, 0.5},
    {10, 1},         {20, 2},         {50, 5},         {100, 10},     {200, 20},     {500, 50},
    {1000, 100},     {2000, 200},     {5000, 500},     {10000, 1000}, {20000, 2000}, {50000, 5000},
};

constexpr double NiceFloors[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5,
                                 1,     2,     5,     10,   20,   50,   100, 200, 500};

// Step holds the start of the range here, a hundredth of Bound: a top of 800 falls in the row for
// 1000 and starts at 10.
constexpr TBoundStep LogStarts[] = {
    {0.1, 0.001}, {0.2, 0.002}, {0.5, 0.005}, {1, 0.01},    {2, 0.02}, {5, 0.05},
    {10, 0.1},    {20, 0.2},    {50, 0.5},    {100, 1},     {200, 2},  {500, 5},
    {1000, 10},   {2000, 20},   {5000, 50},   {10000, 100},
};

constexpr double Decades[] = {0.001, 0.01, 0.1, 1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// Guards the doubling loops against values that never grow (0, denormals).
constexpr int MaxLogSteps = 4096;
// A linear scale with more lines than this is not drawn.
constexpr long double MaxLinearTicks = 100000;

} // namespace

double TickStep(double R) {
    for (const auto& row : TickSteps)
        if (R <= row.Bound) return row.Step;
    return RoundUpTo(R, 500, 0);
}

double NiceStep(double R) {
    for (const auto& row : NiceSteps)
        if (R <= row.Bound) return row.Step;
    return RoundUpTo(R / 10, 10000, 0);
}

double NiceFloor(double V) {
    if (V <= 0.001) return V;
    if (V >= 500) return RoundDownTo(V, 100, 0);
    // The list ascends, so the last entry not above V wins: 37 gives 20.
    double result = NiceFloors[0];
    for (double f : NiceFloors)
        if (f <= V) result = f;
    return result;
}

double LogStart(double M) {
    for (const auto& row : LogStarts)
        if (M <= row.Bound) return row.Step;
    return 1000;
}

double NextDecade(double& Last, bool& IsDecade, double V) {
    for (double p : Decades) {
        // Decades at or below Last are skipped, so each is reported once. A value that jumps past
        // one is pulled back to it: with Last 1, 16 becomes 10.
        if (Last < p && V - p >= -0.001) {
            Last = p;
            IsDecade = true;
            return p;
        }
    }
    IsDecade = false;
    return V;
}

bool HasValue(const std::vector<double>& AList, double V) {
    for (double a : AList)
        if (a == V) return true;
    return false;
}

std::string ScaleNumber(double V) {
    return StripZeros(FormatFloat(ChooseFloatFormat(V, LabelLimit, LabelFormat), V));
}

// Walks up from Min by doubling and snaps to each decade passed. For 1 to 10 the walk is 2, 4, 8,
// then 16 pulled back to 10, giving majors 1 and 10 and minors 2, 1.5, 4, 3, 8, 6.
TLogTicks LogTickLists(double Min, double Max) {
    TLogTicks t;
    t.Majors.push_back(Min);
    double v = Min;
    double last = Min;
    for (int guard = 0; Max - v >= -0.001 && guard < MaxLogSteps; ++guard) {
        const double prev = v;
        bool isDecade = false;
        v = NextDecade(last, isDecade, v * 2);
        if (Max - v < -0.001) break;
        if (isDecade) {
            t.Majors.push_back(v);
        } else {
            t.Minors.push_back(v);
            // The midpoint goes in after the doubled value. LayOutLogTicks places minors in list
            // order, so 4 gets its number before 3 does.
            t.Minors.push_back(prev + (v - prev) / 2);
        }
    }
    // A range too short for a doubling step still gets two inner ticks: 5 to 10 reaches only the
    // decade 10, so 6.25 and 7.5 are added.
    if (t.Minors.empty()) {
        t.Minors.push_back(Min + (Max - Min) / 4);
        t.Minors.push_back(Min + (Max - Min) / 2);
    }
    if (!HasValue(t.Majors, Max) && !HasValue(t.Minors, Max)) t.Majors.push_back(Max);
    return t;
}

void TChartScales::SetScaleType(TScaleType Value) {
    // The ends must be read under the old type before it changes, then stored again under the new
    // one: a linear 1 to 10 becomes 0 to 1 in axis units. An end at or below zero reads as 0.01
    // once its axis is logarithmic.
    const double xmin = XMin(), xmax = XMax(), ymin = YMin(), ymax = YMax();
    FScaleType = Value;
    SetXMin(xmin);
    SetXMax(xmax);
    SetYMin(ymin);
    SetYMax(ymax);
}

namespace {
double LogAxis(double V) {
    // The negated test also catches NaN.
    if (!(V > 0)) return -2; // log10(0.01)
    const double l = std::log10(V);
    return std::isnan(l) ? -2 : l;
}
} // namespace

double TChartScales::XToAxis(double V) const {
    return XIsLog() ? LogAxis(V) : V;
}
double TChartScales::YToAxis(double V) const {
    return YIsLog() ? LogAxis(V) : V;
}
double TChartScales::AxisToX(double V) const {
    return XIsLog() ? std::pow(10.0, V) : V;
}
double TChartScales::AxisToY(double V) const {
    return YIsLog() ? std::pow(10.0, V) : V;
}

// With a drawing width of 400 and margins of 40 and 20 the plot spans pixels 40 to 380, so a range
// of 1 to 10 gets 340 / 9, about 37.8 pixels per unit.
void TChartScales::UpdateScales() {
    FPlotRect =
        TRect{FLeftMargin, FTopMargin, FDrawWidth - FRightMargin, FDrawHeight - FBottomMargin};
    FPlotWidth = FPlotRect.Right - FPlotRect.Left;
    FPlotHeight = FPlotRect.Bottom - FPlotRect.Top;
    long double dx = static_cast<long double>(FXMax) - FXMin;
    // An empty range counts as one unit wide, which avoids a division by zero.
    if (dx == 0) dx = 1;
    long double dy = static_cast<long double>(FYMax) - FYMin;
    if (dy == 0) dy = 1;
    FXScale = FPlotWidth / dx;
    FYScale = FPlotHeight / dy;
}

// Pixel rows grow downwards, so Y is subtracted from the bottom edge. At 37.8 pixels per unit from
// 1 at pixel 40, X = 5 lies 151.1 pixels along and lands on 191.
TPoint TChartScales::DataToPixel(double X, double Y) const {
    return TPoint{
        TruncToPixel((static_cast<long double>(XToAxis(X)) - FXMin) * FXScale) + FPlotRect.Left,
        FPlotRect.Bottom - TruncToPixel((static_cast<long double>(YToAxis(Y)) - FYMin) * FYScale)};
}

TDoublePoint TChartScales::PixelToData(int PX, int PY) const {
    TDoublePoint p;
    // A scale of zero, as before the first UpdateScales or with a plot of no width, cannot be
    // inverted, so the coordinate is left as TDoublePoint starts it.
    if (FXScale != 0) p.X = AxisToX(static_cast<double>((PX - FPlotRect.Left) / FXScale + FXMin));
    if (FYScale != 0) p.Y = AxisToY(static_cast<double>((FPlotRect.Bottom - PY) / FYScale + FYMin));
    return p;
}

bool TChartScales::InPlotArea(int PX, int PY) const {
    return PX >= FPlotRect.Left && PX <= FPlotRect.Right && PY >= FPlotRect.Top &&
           PY <= FPlotRect.Bottom;
}

bool TChartScales::InDataRange(double X, double Y) const {
    // The comparison is made in axis units with both ends included. On a logarithmic axis a value
    // at or below zero therefore counts as 0.01.
    const double ax = XToAxis(X), ay = YToAxis(Y);
    return ax >= FXMin && ax <= FXMax && ay >= FYMin && ay <= FYMax;
}

namespace {
// Gives a single positive value a range around it, 4 and 4 becoming 2 and 6. Zero cannot be
// widened by a factor, so it becomes 0 to 1.
void WidenEqualEnds(double& AMin, double& AMax) {
    if (AMin != AMax) return;
    if (AMin == 0) {
        AMax = 1;
    } else {
        AMin = AMin * 0.5;
        AMax = AMax * 1.5;
    }
}
} // namespace

void TChartScales::SetXRange(double AMin, double AMax) {
    WidenEqualEnds(AMin, AMax);
    SetXMin(AMin);
    SetXMax(AMax);
}

void TChartScales::SetYRange(double AMin, double AMax) {
    WidenEqualEnds(AMin, AMax);
    SetYMin(AMin);
    SetYMax(AMax);
}

// On a linear axis, data from 3 to 47 spans 44, which gives step 5 and the range 0 to 50 with 10
// intervals. If AMaxTicks is 8 these are halved once to 5, stored as 6 ticks.
void TChartScales::AutoScaleY(int AMaxTicks, double ADataMin, double ADataMax, double ALowLimit) {
    if (ADataMin == ADataMax) {
        ADataMin = ADataMin * 0.5;
        ADataMax = ADataMax * 1.5;
    }
    const double step = NiceStep(ADataMax - ADataMin);
    double lo, hi;
    if (!YIsLog()) {
        lo = RoundDownTo(ADataMin, step, 0);
        hi = RoundUpTo(ADataMax, step, 0);
        if (lo < ALowLimit) lo = ALowLimit;
        double n = std::nearbyint((hi - lo) / step);
        if (AMaxTicks < n) n = std::nearbyint(n / 2);
        // A tick count beyond int range is as useless as it is unrepresentable.
        if (!(n < 1e9)) n = 1e9;
        SetScaleYTicks(static_cast<int>(n) + 1);
    } else {
        // The limit is applied to the data before the start is chosen. A minimum still at or below
        // zero has no logarithm, so the start is then taken from the maximum.
        if (ADataMin < ALowLimit) ADataMin = ALowLimit;
        lo = ADataMin > 0 ? NiceFloor(ADataMin) : LogStart(ADataMax);
        double v = lo;
        double last = lo;
        // Climbs by half again, stopping at decades, until the data maximum is passed. From 2 to a
        // maximum of 800 it goes through 10 and 100 and ends at 1000.
        for (int guard = 0; v <= ADataMax && guard < MaxLogSteps; ++guard) {
            bool isDecade = false;
            v = NextDecade(last, isDecade, v * 1.5);
        }
        hi = RoundUpTo(v, step, 0);
    }
    SetYRange(lo, hi);
}

namespace {
// Lays out the ticks of a logarithmic scale: the decades first, then the
// minor ticks, whose number is dropped where it would overlap a number
// already placed. Place(v) gives the tick and the pixel span its number takes.
template <typename PlaceFunc>
std::vector<TScaleTick> LayOutLogTicks(const TLogTicks& lists, PlaceFunc Place) {
    std::vector<TScaleTick> ticks;
    std::vector<std::pair<int, int>> covered;
    auto place = [&](double v, bool minor) {
        auto [t, span] = Place(v);
        const auto [lo, hi] = span;
        if (minor) {
            // Touching spans count as overlapping. The minor tick keeps its line and loses only
            // its number, and its span is then not recorded, so it blocks no later number.
            for (const auto& [a, b] : covered)
                if (a <= hi && lo <= b) t.Numbered = false;
        }
        // The span is widened by a pixel on both sides to keep a gap between numbers.
        if (t.Numbered) covered.emplace_back(lo - 1, hi + 1);
        ticks.push_back(t);
    };
    for (double v : lists.Majors)
        place(v, false);
    for (double v : lists.Minors)
        place(v, true);
    return ticks;
}
} // namespace

std::vector<TScaleTick> TChartScales::XScaleTicks(const TTextWidthFunc& TextWidth) const {
    std::vector<TScaleTick> ticks;
    // Written as a negation so that reversed and NaN ranges also give no ticks.
    if (!(XMin() < XMax())) return ticks;
    if (XIsLog()) {
        return LayOutLogTicks(LogTickLists(XMin(), XMax()), [&](double v) {
            TScaleTick t;
            t.Value = v;
            // Truncates exactly as DataToPixel does, so the tick lines up with a point of the same
            // value.
            t.Pixel = TruncToPixel((static_cast<long double>(XToAxis(v)) - FXMin) * FXScale) +
                      FPlotRect.Left;
            t.Text = ScaleNumber(v);
            const int w = TextWidth(t.Text);
            const int l = t.Pixel - w / 2;
            return std::make_pair(t, std::make_pair(l, l + w));
        });
    }
    const long double range = static_cast<long double>(FXMax) - FXMin;
    // The setter keeps the tick count at 2 or more, so the divisor is at least 1. A range of 9
    // with 6 ticks gives 1.8, which TickStep turns into 2.
    const long double r = range / (FScaleXTicks - 1);
    const double step = TickStep(static_cast<double>(r));
    const long double pixStep = FPlotWidth / (range / step);
    // The extra 2 percent keeps a last tick that rounding would push just past the end: 4.5 steps
    // still give 4, but 4.95 give 5, with that tick slightly beyond the range.
    const long double n = std::trunc(range * 1.02L / step);
    // Checked before the cast to int below; a NaN count fails the comparison too.
    if (!std::isfinite(pixStep) || !(n >= 0 && n <= MaxLinearTicks)) return ticks;
    for (int i = 0; i <= static_cast<int>(n); ++i) {
        TScaleTick t;
        // Computed from the index rather than by repeated adding, so rounding errors do not build
        // up along the scale.
        t.Value = AxisToX(static_cast<double>(i * static_cast<long double>(step) + FXMin));
        t.Pixel = RoundToPixel(i * pixStep) + FPlotRect.Left;
        t.Text = ScaleNumber(t.Value);
        ticks.push_back(t);
    }
    return ticks;
}

std::vector<TScaleTick> TChartScales::YScaleTicks(int H) const {
    std::vector<TScaleTick> ticks;
    if (!(YMin() < YMax())) return ticks;
    if (YIsLog()) {
        return LayOutLogTicks(LogTickLists(YMin(), YMax()), [&](double v) {
            TScaleTick t;
            t.Value = v;
            t.Pixel = FPlotRect.Bottom -
                      TruncToPixel((static_cast<long double>(YToAxis(v)) - FYMin) * FYScale);
            t.Text = ScaleNumber(v);
            return std::make_pair(t, std::make_pair(t.Pixel - H, t.Pixel + H));
        });
    }
    const long double range = static_cast<long double>(FYMax) - FYMin;
    const long double r = range / (FScaleYTicks - 1);
    const double step = TickStep(static_cast<double>(r));
    const long double pixStep = FPlotHeight / (range / step);
    const long double n = std::trunc(range / step * 1.02L);
    if (!std::isfinite(pixStep) || !(n >= 0 && n <= MaxLinearTicks)) return ticks;
    // Space left above the highest tick, since pixels are counted from the top. With height 180,
    // range 9 and step 2, pixStep is 40 and n is 4, so offset is 20: the first tick falls at 180,
    // the bottom edge, and the last at 20.
    const long double offset = FPlotHeight - n * pixStep;
    const int count = static_cast<int>(n);
    for (int i = 0; i <= count; ++i) {
        TScaleTick t;
        t.Value = AxisToY(static_cast<double>(i * static_cast<long double>(step) + FYMin));
        t.Pixel = RoundToPixel((count - i) * pixStep + offset) + FPlotRect.Top;
        t.Text = ScaleNumber(t.Value);
        ticks.push_back(t);
    }
    return ticks;
}

} // namespace aerolune
