// The chart's arithmetic: steps, round ranges, axis units and pixel mapping,
// and where the ticks of both scales land.
#include "chartscales.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace aerolune;

namespace {

// Opens the stored state of the scale map and gives it a drawing area.
struct TScalesProbe : TChartScales {
    TScalesProbe(int w = 249, int h = 199) {
        FDrawWidth = w;
        FDrawHeight = h;
        UpdateScales();
    }
    using TChartScales::FXMax;
    using TChartScales::FXMin;
    using TChartScales::FYMax;
    using TChartScales::FYMin;
};

int FixedWidth(const std::string& s) {
    return 7 * static_cast<int>(s.size());
}

} // namespace

TEST(ChartScales, DefaultDrawingAreaGivesTheDesignedPlotArea) {
    TScalesProbe s;
    EXPECT_EQ(s.PlotRect(), (TRect{40, 25, 229, 159}));
    EXPECT_EQ(s.PlotWidth(), 189);
    EXPECT_EQ(s.PlotHeight(), 134);
    EXPECT_EQ(s.XScale(), 21.0L);
    EXPECT_EQ(s.YScale(), 134.0L / 9);
}

TEST(ChartScales, ZeroWidthRangeScalesByThePlotSize) {
    TScalesProbe s;
    s.SetXRange(3, 3); // widened to 1.5..4.5, so force a zero range directly:
    s.FXMin = s.FXMax = 3;
    s.UpdateScales();
    EXPECT_EQ(s.XScale(), 189.0L);
}

TEST(ChartScales, RangeSettersWidenEqualEnds) {
    TScalesProbe s;
    s.SetXRange(0, 0);
    EXPECT_EQ(s.XMin(), 0);
    EXPECT_EQ(s.XMax(), 1);
    s.SetXRange(4, 4);
    EXPECT_EQ(s.XMin(), 2);
    EXPECT_EQ(s.XMax(), 6);
    s.SetYRange(-2, -2); // stored as they come, minimum above maximum
    EXPECT_EQ(s.YMin(), -1);
    EXPECT_EQ(s.YMax(), -3);
}

TEST(ChartScales, AutoScaleYOnALinearAxis) {
    const struct {
        int maxTicks;
        double lo, hi, limit;
        double yMin, yMax;
        int ticks;
    } cases[] = {
        {9, 5, 40, -1000, 5, 40, 8},       // step 5
        {9, -5, 55, -1000, -10, 60, 8},    // step 10
        {9, 0, 130, -1000, 0, 140, 8},     // step 20
        {9, 2, 96, 10, 10, 100, 10},       // lower end held at the limit
        {9, 0.5, 100.5, -1000, 0, 110, 7}, // N = 11 halves to 5.5, rounded to 6
        {8, 2, 96, 10, 10, 100, 5},        // N = 9 halves to 4.5, rounded to 4
        {9, 10, 10, -1000, 5, 15, 6},      // equal ends widened to 5..15
        {9, 7.3, 36.6, -1000, 5, 40, 8},   // the daily profile's example
    };
    for (const auto& c : cases) {
        TScalesProbe s;
        s.AutoScaleY(c.maxTicks, c.lo, c.hi, c.limit);
        EXPECT_DOUBLE_EQ(s.YMin(), c.yMin) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(s.YMax(), c.yMax) << c.lo << ".." << c.hi;
        EXPECT_EQ(s.ScaleYTicks(), c.ticks) << c.lo << ".." << c.hi;
    }
}

TEST(ChartScales, AutoScaleYOnALogarithmicAxisKeepsTheTickCount) {
    TScalesProbe s;
    s.SetScaleType(stXlnY);
    s.SetScaleYTicks(5);
    s.AutoScaleY(9, 3, 700, 0.001);
    EXPECT_DOUBLE_EQ(s.YMin(), 2);   // NiceFloor(3)
    EXPECT_DOUBLE_EQ(s.YMax(), 800); // 759.375 rounded up to the step 100
    EXPECT_DOUBLE_EQ(s.FYMin, std::log10(2.0));
    EXPECT_EQ(s.ScaleYTicks(), 5);
    s.AutoScaleY(9, -1, 50, -5); // no positive minimum: LogStart(50)
    EXPECT_DOUBLE_EQ(s.YMin(), 0.5);
}

TEST(ChartScales, TickCountsBelowTwoAreStoredAsTwo) {
    TScalesProbe s;
    s.SetScaleYTicks(1);
    s.SetScaleXTicks(-5);
    EXPECT_EQ(s.ScaleYTicks(), 2);
    EXPECT_EQ(s.ScaleXTicks(), 2);
}

TEST(ChartScales, StepTables) {
    const std::pair<double, double> tick[] = {
        {2.05, 2},   {2.2, 5},     {7, 10},       {600, 1000},       {0, 0.0001},
        {25.05, 25}, {500.1, 500}, {500.2, 1000}, {0.00011, 0.0001}, {0.00012, 0.0002}};
    for (auto [r, step] : tick)
        EXPECT_EQ(TickStep(r), step) << r;
    const std::pair<double, double> nice[] = {{0.001, 0.0001}, {0.0005, 0.0001}, {7, 1},
                                              {35, 5},         {50000, 5000},    {60000, 10000},
                                              {150000, 20000}};
    for (auto [r, step] : nice)
        EXPECT_EQ(NiceStep(r), step) << r;
    const std::pair<double, double> floor[] = {{0.0005, 0.0005}, {0.003, 0.002}, {7, 5},
                                               {499, 200},       {500, 500},     {1234, 1200}};
    for (auto [v, f] : floor)
        EXPECT_EQ(NiceFloor(v), f) << v;
    const std::pair<double, double> start[] = {{0.05, 0.001}, {3, 0.05}, {100, 1}, {20000, 1000}};
    for (auto [m, s] : start)
        EXPECT_EQ(LogStart(m), s) << m;
}

TEST(ChartScales, NextDecade) {
    double last = 1;
    bool decade = false;
    EXPECT_EQ(NextDecade(last, decade, 16), 10);
    EXPECT_TRUE(decade);
    EXPECT_EQ(last, 10);
    EXPECT_EQ(NextDecade(last, decade, 20), 20);
    EXPECT_FALSE(decade);
    EXPECT_EQ(last, 10);
    last = 1;
    EXPECT_EQ(NextDecade(last, decade, 9.9995), 10); // short by less than 0.001
    EXPECT_TRUE(decade);
    last = 1e7;
    EXPECT_EQ(NextDecade(last, decade, 5e7), 5e7); // no decade above 1e7
    EXPECT_FALSE(decade);
}

TEST(ChartScales, LogarithmicTickLists) {
    const TLogTicks wide = LogTickLists(1, 1000);
    EXPECT_EQ(wide.Majors, (std::vector<double>{1, 10, 100, 1000}));
    EXPECT_EQ(wide.Minors, (std::vector<double>{2, 1.5, 4, 3, 8, 6, 20, 15, 40, 30, 80, 60, 200,
                                                150, 400, 300, 800, 600}));
    const TLogTicks narrow = LogTickLists(2, 3);
    EXPECT_EQ(narrow.Majors, (std::vector<double>{2, 3}));
    EXPECT_EQ(narrow.Minors, (std::vector<double>{2.25, 2.5}));
}

TEST(ChartScales, ScaleNumbers) {
    const std::pair<double, const char*> cases[] = {{5, "5"},         {-20, "-20"},  {12.5, "12.5"},
                                                    {0.25, "0.25"},   {100, "100"},  {0, "0"},
                                                    {12000, "1.2E4"}, {-0.5, "-0.5"}};
    for (auto [v, text] : cases)
        EXPECT_EQ(ScaleNumber(v), text) << v;
}

TEST(ChartScales, ScaleTypeSwitchKeepsTheRanges) {
    TScalesProbe s;
    s.SetYRange(-20, 50);
    s.SetXRange(0, 24);
    s.SetScaleType(stXlnY);
    EXPECT_DOUBLE_EQ(s.YMin(), 0.01);
    EXPECT_DOUBLE_EQ(s.YMax(), 50);
    EXPECT_DOUBLE_EQ(s.FYMax, std::log10(50.0));
    EXPECT_EQ(s.XMin(), 0);
    EXPECT_EQ(s.XMax(), 24);
    s.SetScaleType(stlnXlnY);
    EXPECT_DOUBLE_EQ(s.XMin(), 0.01); // 0 has no logarithm
    EXPECT_DOUBLE_EQ(s.XMax(), 24);
    s.SetScaleType(stXY);
    EXPECT_DOUBLE_EQ(s.FYMin, 0.01);
    EXPECT_DOUBLE_EQ(s.FXMax, 24);
}

TEST(ChartScales, PixelMappingTruncatesTowardZero) {
    TScalesProbe s;
    s.SetXRange(0, 9);
    s.SetYRange(0, 9);
    s.UpdateScales();
    EXPECT_EQ(s.DataToPixel(0, 0), (TPoint{40, 159}));
    EXPECT_EQ(s.DataToPixel(9, 9), (TPoint{229, 25}));
    // Half a pixel left of XMin and below YMin still maps onto the edge.
    EXPECT_EQ(s.DataToPixel(-0.5 / 21, -0.5 * 9 / 134), (TPoint{40, 159}));
    EXPECT_EQ(s.DataToPixel(-1.5 / 21, 0).X, 39);
    const TDoublePoint d = s.PixelToData(61, 159);
    EXPECT_DOUBLE_EQ(d.X, 1);
    EXPECT_DOUBLE_EQ(d.Y, 0);
}

TEST(ChartScales, LogarithmicMapping) {
    TScalesProbe s;
    s.SetScaleType(stlnXlnY);
    s.SetXRange(1, 1000);
    s.SetYRange(0.1, 10);
    EXPECT_EQ(s.FXMax, 3);
    EXPECT_EQ(s.XToAxis(-5), -2);
    s.UpdateScales();
    EXPECT_EQ(s.DataToPixel(10, 1), (TPoint{40 + 63, 159 - 67}));
    EXPECT_NEAR(s.PixelToData(40 + 63, 159 - 67).X, 10, 1e-9);
}

TEST(ChartScales, PlotAreaAndDataRangeIncludeTheirBounds) {
    TScalesProbe s;
    EXPECT_TRUE(s.InPlotArea(40, 25));
    EXPECT_TRUE(s.InPlotArea(229, 159));
    EXPECT_FALSE(s.InPlotArea(39, 100));
    EXPECT_FALSE(s.InPlotArea(100, 160));
    EXPECT_TRUE(s.InDataRange(1, 10));
    EXPECT_FALSE(s.InDataRange(0.999, 5));
    EXPECT_FALSE(s.InDataRange(5, std::nan("")));
}

TEST(ChartScales, LinearTicksOfTheHourAxis) {
    TScalesProbe s;
    s.SetXRange(0, 24);
    s.SetScaleXTicks(13);
    s.UpdateScales();
    const auto ticks = s.XScaleTicks(FixedWidth);
    ASSERT_EQ(ticks.size(), 13u); // step 2, N = 12
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(ticks[i].Value, 2 * i);
        EXPECT_EQ(ticks[i].Text, std::to_string(2 * i));
        EXPECT_EQ(ticks[i].Pixel, static_cast<int>(std::nearbyint(i * 15.75)) + 40);
    }
    EXPECT_EQ(ticks[2].Pixel, 72);  // 31.5 rounds to the even 32
    EXPECT_EQ(ticks[6].Pixel, 134); // 94.5 rounds to the even 94
    EXPECT_EQ(ticks[12].Pixel, 229);
}

TEST(ChartScales, LinearTicksOfATemperatureAxis) {
    TScalesProbe s;
    s.SetYRange(5, 40);
    s.SetScaleYTicks(8);
    s.UpdateScales();
    const auto ticks = s.YScaleTicks(7);
    ASSERT_EQ(ticks.size(), 8u);
    EXPECT_EQ(ticks.front().Text, "5");
    EXPECT_EQ(ticks.front().Pixel, 159); // on the plot area's bottom edge
    EXPECT_EQ(ticks.back().Text, "40");
    EXPECT_EQ(ticks.back().Pixel, 25);
    EXPECT_EQ(ticks[1].Pixel, 159 - 19); // 134 / 7 = 19.14 per step
    EXPECT_EQ(ticks[1].Text, "10");
}

TEST(ChartScales, TicksMayRunPastTheRangeByTwoPercent) {
    TScalesProbe s;
    s.SetXRange(0, 9.9); // step 2, 9.9 * 1.02 / 2 = 5.05: ticks 0..10
    s.UpdateScales();
    const auto ticks = s.XScaleTicks(FixedWidth);
    ASSERT_EQ(ticks.size(), 6u);
    EXPECT_EQ(ticks.back().Value, 10);
    EXPECT_GT(ticks.back().Pixel, s.PlotRect().Right);
}

TEST(ChartScales, EmptyOrInvertedRangeHasNoTicks) {
    TScalesProbe s;
    s.SetXRange(5, 1);
    s.SetYRange(-2, -2); // becomes -1..-3
    s.UpdateScales();
    EXPECT_TRUE(s.XScaleTicks(FixedWidth).empty());
    EXPECT_TRUE(s.YScaleTicks(7).empty());
}

TEST(ChartScales, LogarithmicTicksSkipOverlappingMinorNumbers) {
    TScalesProbe s;
    s.SetScaleType(stlnXlnY);
    s.SetXRange(1, 1000);
    s.SetYRange(1, 1000);
    s.UpdateScales();
    for (bool alongX : {true, false}) {
        const auto ticks = alongX ? s.XScaleTicks(FixedWidth) : s.YScaleTicks(7);
        ASSERT_EQ(ticks.size(), 22u); // every grid line stays
        std::vector<std::pair<int, int>> written;
        int skipped = 0;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const auto& t = ticks[i];
            if (i < 4) {
                EXPECT_TRUE(t.Numbered) << "major " << t.Value;
            }
            if (!t.Numbered) {
                ++skipped;
                continue;
            }
            const int half = alongX ? FixedWidth(t.Text) / 2 : 7;
            const int a = t.Pixel - half, b = t.Pixel + half;
            if (i >= 4) {
                for (auto [x, y] : written)
                    EXPECT_FALSE(x <= b && a <= y) << "minor " << t.Value << " overlaps";
            }
            written.emplace_back(a - 1, b + 1);
        }
        EXPECT_GT(skipped, 0);
        EXPECT_LT(skipped, 18);
    }
    // The decade 10 lies a third of the way along.
    EXPECT_EQ(s.XScaleTicks(FixedWidth)[1].Pixel, 40 + 63);
    EXPECT_EQ(s.YScaleTicks(7)[1].Pixel, 159 - 44);
}
