#include "frequency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace aerolune::design;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// 0.0, 0.1, .. 99.9: one value in each bin.
std::vector<double> Even() {
    std::vector<double> v;
    for (int i = 0; i < 1000; ++i)
        v.push_back(i / 10.0);
    return v;
}

} // namespace

TEST(FrequencyTable, PercentilesOfEvenlySpacedValues) {
    // With one value per bin, p % of 1000 values lie above the lower edge of
    // the (10 p)-th bin from the top.
    const TFrequencyTable t(Even());
    EXPECT_EQ(t.Count(), 1000u);
    struct {
        double pct, exceeded, below;
    } cases[] = {{0.4, 99.55, 0.35}, {1.0, 98.95, 0.95}, {2.0, 97.95, 1.95},
                 {2.5, 97.45, 2.45}, {5.0, 94.95, 4.95}, {0.05, 99.9, 0.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(t.Exceeded(c.pct), c.exceeded, 1e-9) << c.pct;
        EXPECT_NEAR(t.Below(c.pct), c.below, 1e-9) << c.pct;
    }
}

TEST(FrequencyTable, HeavyTiesInterpolateInsideTheBin) {
    // 900 hours at 10.0 and 100 at 20.0: the upper 2 % (20 hours) lie in the
    // top bin 20.0 +- 0.05, a fifth of the way down from its upper edge.
    std::vector<double> v(900, 10.0);
    v.insert(v.end(), 100, 20.0);
    const TFrequencyTable t(v);
    EXPECT_NEAR(t.Exceeded(2.0), 20.03, 1e-9);
    EXPECT_NEAR(t.Exceeded(0.4), 20.046, 1e-9);
    EXPECT_NEAR(t.Exceeded(10.0), 19.95, 1e-9);                    // exactly the whole top bin
    EXPECT_NEAR(t.Exceeded(20.0), 10.05 - 100.0 / 900 / 10, 1e-9); // 100 of 900 at 10.0
    EXPECT_NEAR(t.Below(1.0), 9.95 + 10.0 / 900 / 10, 1e-9);

    // Every value equal: all percentiles stay inside the one bin.
    const TFrequencyTable same(std::vector<double>(50, 15.0));
    EXPECT_NEAR(same.Exceeded(1.0), 15.049, 1e-9);
    EXPECT_NEAR(same.Below(1.0), 14.951, 1e-9);
}

TEST(FrequencyTable, UpperTailOfXIsMinusLowerTailOfMinusX) {
    // Two-decimal values, halves of a bin included (2.05, -3.15, ...).
    std::vector<double> x, neg;
    unsigned s = 12345;
    for (int i = 0; i < 8760; ++i) {
        s = s * 1103515245u + 12345u;
        const double v = static_cast<int>((s >> 8) % 9001) / 100.0 - 40.0;
        x.push_back(v);
        neg.push_back(-v);
    }
    x.push_back(2.05);
    neg.push_back(-2.05);
    const TFrequencyTable tx(x), tn(neg);
    for (double p : {0.4, 1.0, 2.0, 2.5, 5.0, 50.0, 99.0})
        EXPECT_EQ(tx.Exceeded(p), -tn.Below(p)) << p;
}

TEST(FrequencyTable, MissingValuesAreLeftOutAndNoValuesGiveNaN) {
    std::vector<double> v = Even();
    v.insert(v.end(), 30, NaN);
    const TFrequencyTable t(v);
    EXPECT_EQ(t.Count(), 1000u);
    EXPECT_NEAR(t.Exceeded(1.0), 98.95, 1e-9);
    const TFrequencyTable none(std::vector<double>{NaN, NaN});
    EXPECT_TRUE(std::isnan(none.Exceeded(1.0)));
    EXPECT_TRUE(std::isnan(none.Below(1.0)));
}

TEST(Coincidence, BinOfHalfWidthAroundTheDesignValueWidenedToTenHours) {
    // y = 3x + 2 over evenly spaced x (0.1 apart): a symmetric bin gives
    // the relation at the design value.
    std::vector<double> x = Even(), y;
    for (double v : x)
        y.push_back(3 * v + 2);
    const TCoincidence c(x, y);
    EXPECT_NEAR(c.MeanCoincident(50.0, TemperatureBin), 152.0, 1e-9);
    EXPECT_EQ(c.Window(50.0, TemperatureBin).second - c.Window(50.0, TemperatureBin).first,
              11u); // 49.5 .. 50.5
    // +-0.5 round 98.95 holds 98.5 .. 99.4, ten hours, at once; round 99.85
    // it holds 99.4 .. 99.9, six hours, and widens by 0.1 a side to 99.0.
    EXPECT_EQ(c.Window(98.95, TemperatureBin).second - c.Window(98.95, TemperatureBin).first, 10u);
    const auto [lo, hi] = c.Window(99.85, TemperatureBin);
    EXPECT_EQ(hi - lo, 10u);
    EXPECT_NEAR(x[lo], 99.0, 1e-9);
    EXPECT_EQ(c.Window(50.0, TemperatureBin, 30).second - c.Window(50.0, TemperatureBin, 30).first,
              31u); // widened to +-1.5
}

TEST(Coincidence, MeanAtTheDesignValueKeepsThePairsOrder) {
    // Saturated hours (wet bulb = dry bulb) above a design dry bulb of 30,
    // drier hours below: the plain mean of the bin's wet bulbs exceeds the
    // design dry bulb, the mean brought to the bin's centre does not.
    std::vector<double> db, wb;
    for (int i = 0; i < 10; ++i) {
        db.push_back(30.05 + 0.04 * i), wb.push_back(30.05 + 0.04 * i);
        db.push_back(29.9), wb.push_back(29.9 - 0.1);
    }
    const TCoincidence c(db, wb);
    EXPECT_GT(c.MeanCoincident(30.0, TemperatureBin), 30.0);
    EXPECT_LE(c.MeanCoincidentAt(30.0, TemperatureBin), 30.0);
    EXPECT_NEAR(c.MeanCoincidentAt(30.0, TemperatureBin), 30.0 - 0.05, 1e-9);
}

TEST(Coincidence, HoursMissingEitherValueAreLeftOutAndSmallSetsUseAll) {
    const TCoincidence c({1.0, 2.0, NaN, 4.0}, {10.0, NaN, 30.0, 40.0});
    EXPECT_EQ(c.Count(), 2u);
    EXPECT_NEAR(c.MeanCoincident(1.0, TemperatureBin), 25.0, 1e-9); // fewer than 10: all
    EXPECT_TRUE(std::isnan(TCoincidence().MeanCoincident(1.0, TemperatureBin)));
    EXPECT_TRUE(std::isnan(TCoincidence().MeanCoincidentAt(1.0, TemperatureBin)));
}

TEST(PrevailingDirection, SectorsOfTenDegreesRoundNorth) {
    struct {
        std::vector<double> dirs;
        double expected;
    } cases[] = {
        {{355, 358, 2, 4, 90, 90, 180}, 0},   // 355..5 is north
        {{350, 355, 5, 10, 14.9}, 10},        // 5 opens the 10-degree sector
        {{360, 360, 0, 270}, 0},              // 360 is north too
        {{0, 90}, 0},                         // a tie goes to the smaller centre
        {{NaN, 200, 204, 196, NaN, NaN}, 200} // missing directions left out
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrevailingDirection(c.dirs), c.expected);
    EXPECT_TRUE(std::isnan(PrevailingDirection({NaN})));
}
