#include "epwreader.h"
#include "stationstats.h"
#include "synthetic.h"
#include "vaporel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace aerolune::design;

namespace {

const double P = 101.325;

// Count hours of one month from day 1 hour 1 on; make(i) gives hour i.
std::vector<synth::Hour> Hours(int year, int month, int count,
                               const std::function<synth::Hour(int)>& make) {
    std::vector<synth::Hour> v;
    for (int i = 0; i < count; ++i) {
        synth::Hour h = make(i);
        h.year = year;
        h.month = month;
        h.day = 1 + i / 24;
        h.hour = 1 + i % 24;
        v.push_back(h);
    }
    return v;
}

aerolune::TStationRecord Compute(const std::vector<synth::Hour>& hours) {
    aerolune::TStationRecord r;
    ComputeDesignValues(ParseEpw(synth::Epw(hours)), P, r);
    return r;
}

} // namespace

TEST(StationStats, DryBulbDesignValuesOfEvenlySpacedHours) {
    // 1000 hours from -40.0 to 59.9 in steps of 0.1; dew point 5 below.
    std::vector<synth::Hour> h;
    synth::Append(h, Hours(2001, 1, 744, [](int i) {
                      const double db = -40.0 + i / 10.0;
                      return synth::Hour{0, 0, 0, 0, db, db - 5, 0, 1};
                  }));
    synth::Append(h, Hours(2001, 2, 256, [](int i) {
                      const double db = -40.0 + (744 + i) / 10.0;
                      return synth::Hour{0, 0, 0, 0, db, db - 5, 0, 1};
                  }));
    const aerolune::TStationRecord d = Compute(h);
    EXPECT_EQ(d.Period, 1);
    EXPECT_EQ(d.ColdMonth, 1);
    EXPECT_EQ(d.HotMonth, 2);
    EXPECT_NEAR(d.HeatingDB[0], -39.65, 1e-9);                                // 99.6 %
    EXPECT_NEAR(d.HeatingDB[1], -39.05, 1e-9);                                // 99 %
    EXPECT_NEAR(d.CoolingDBWB[0], 59.55, 1e-9);                                 // 0.4 %
    EXPECT_NEAR(d.CoolingDBWB[2], 58.95, 1e-9);                                 // 1 %
    EXPECT_NEAR(d.CoolingDBWB[4], 57.95, 1e-9);                                 // 2 %
    EXPECT_NEAR(d.DehDPDBHR[0], 54.55, 1e-9);                                 // dew point 0.4 %
    EXPECT_NEAR(d.DehDPDBHR[1], 1000 * HumRatioFromDewPoint(54.55, P), 1e-9); // g/kg
    EXPECT_NEAR(d.HumidDPDBHR[0], -44.65, 1e-9);                                // dew point 99.6 %
    // No dew point lies above 54.9, so the bin of +-0.5 round 54.55 holds
    // nine hours and widens to 54.0 .. 54.9; their dry bulbs are 5 higher
    // than their dew points, so the coincident dry bulb is 54.55 + 5.
    EXPECT_NEAR(d.DehDPDBHR[2], 59.55, 1e-9);
}

TEST(StationStats, ExtremesOfAThreeYearFile) {
    // Yearly maxima 30, 32, 34 and minima -10, -4, -7.
    const double maxima[] = {30, 32, 34}, minima[] = {-10, -4, -7};
    std::vector<synth::Hour> h;
    for (int y = 0; y < 3; ++y) {
        auto day = synth::Day(2001 + y, 1, 1, 10.0);
        day[4].db = maxima[y];
        day[14].db = minima[y];
        synth::Append(h, day);
    }
    const aerolune::TStationRecord d = Compute(h);
    EXPECT_EQ(d.Period, 3);
    EXPECT_NEAR(d.ExtremeDB[0], 32.0, 1e-9);
    EXPECT_NEAR(d.ExtremeDB[1], -7.0, 1e-9);
    EXPECT_NEAR(d.ExtremeDB[2], 2.0, 1e-9); // sample deviation of 30, 32, 34
    EXPECT_NEAR(d.ExtremeDB[3], 3.0, 1e-9); // of -10, -4, -7
}

TEST(StationStats, OneYearHasNoDeviations) {
    auto day = synth::Day(1995, 7, 1, 20.0);
    day[3].db = 31.5;
    day[9].db = 12.5;
    const aerolune::TStationRecord d = Compute(day);
    EXPECT_EQ(d.Period, 1);
    EXPECT_NEAR(d.ExtremeDB[0], 31.5, 1e-9);
    EXPECT_NEAR(d.ExtremeDB[1], 12.5, 1e-9);
    EXPECT_TRUE(std::isnan(d.ExtremeDB[2]));
    EXPECT_TRUE(std::isnan(d.ExtremeDB[3]));
}

TEST(StationStats, DailyRangesWithHour24LeapDayAndMissingValues) {
    std::vector<synth::Hour> h;
    // January: hour 24 of the 1st is its day's maximum (range 10); the 2nd is
    // flat (range 0). Mean 5; moving hour 24 to the next day would give 2.5.
    auto jan1 = synth::Day(2004, 1, 1, 10.0);
    jan1[23].db = 20.0;
    synth::Append(h, jan1);
    synth::Append(h, synth::Day(2004, 1, 2, 15.0));
    // February: ranges 6 on the 28th and 10 on the 29th: mean 8.
    auto feb28 = synth::Day(2004, 2, 28, 0.0);
    feb28[11].db = 6.0;
    auto feb29 = synth::Day(2004, 2, 29, 0.0);
    feb29[11].db = 10.0;
    synth::Append(h, feb28);
    synth::Append(h, feb29);
    // March: the 1st has a missing hour (99.9) and a range of 4; the 2nd has
    // only 19 valid hours and does not count.
    auto mar1 = synth::Day(2004, 3, 1, 5.0);
    mar1[12].db = 99.9;
    mar1[13].db = 9.0;
    auto mar2 = synth::Day(2004, 3, 2, 5.0);
    mar2[0].db = 25.0;
    for (int i = 1; i <= 5; ++i)
        mar2[static_cast<std::size_t>(i)].db = 99.9;
    synth::Append(h, mar1);
    synth::Append(h, mar2);

    const aerolune::TStationRecord d = Compute(h);
    EXPECT_EQ(d.Period, 1);
    EXPECT_NEAR(d.DailyRange[0], 5.0, 1e-9);
    EXPECT_NEAR(d.DailyRange[1], 8.0, 1e-9);
    EXPECT_NEAR(d.DailyRange[2], 4.0, 1e-9);
    EXPECT_TRUE(std::isnan(d.DailyRange[3])); // April: no data
    EXPECT_EQ(d.HotMonth, 1);
    EXPECT_EQ(d.ColdMonth, 2);
    EXPECT_EQ(d.HotMonthRange, d.DailyRange[0]);
    // The missing hours are not values: the highest dry bulb is 25.
    EXPECT_NEAR(d.ExtremeDB[0], 25.0, 1e-9);
    EXPECT_LT(d.CoolingDBWB[0], 25.1);
}

TEST(StationStats, DewPointAboveDryBulbIsTakenAsTheDryBulb) {
    std::vector<synth::Hour> h = Hours(1995, 7, 48, [](int i) {
        return i < 2 ? synth::Hour{0, 0, 0, 0, 30.0, 35.0, 0, 1}
                     : synth::Hour{0, 0, 0, 0, 20.0, 10.0, 0, 1};
    });
    const aerolune::TStationRecord d = Compute(h);
    EXPECT_NEAR(d.ExtremeMaxWB, 30.0, 1e-6); // saturated: wet bulb = dry bulb
    EXPECT_LE(d.DehDPDBHR[0], 30.05);        // no dew point above 30
}

TEST(StationStats, WindDesignValuesAndCalmsLeftOutOfDirection) {
    // January: 100 hours at -10; 60 calm (direction 180 recorded anyway) and
    // 40 at 4 m/s from 90. July and August: 900 hours at 10 with 2 m/s from
    // 270.
    std::vector<synth::Hour> h = Hours(2001, 1, 100, [](int i) {
        return i < 60 ? synth::Hour{0, 0, 0, 0, -10.0, -15.0, 180, 0.0}
                      : synth::Hour{0, 0, 0, 0, -10.0, -15.0, 90, 4.0};
    });
    for (const auto& [month, count] : {std::pair{7, 744}, std::pair{8, 156}})
        synth::Append(h, Hours(2001, month, count,
                               [](int) { return synth::Hour{0, 0, 0, 0, 10.0, 5.0, 270, 2.0}; }));
    const aerolune::TStationRecord d = Compute(h);
    EXPECT_EQ(d.ColdMonth, 1);
    // Annual wind: 40 hours at 4, 900 at 2, 60 at 0.
    EXPECT_NEAR(d.ExtremeWS[0], 4.05 - 10.0 / 40 / 10, 1e-9);
    EXPECT_NEAR(d.ExtremeWS[1], 4.05 - 25.0 / 40 / 10, 1e-9);
    EXPECT_NEAR(d.ExtremeWS[2], 2.05 - 10.0 / 900 / 10, 1e-9);
    // Coldest month: 40 of 100 hours at 4 m/s, all at -10.
    EXPECT_NEAR(d.ColdMonthWS[0], 4.05 - 0.4 / 40 / 10, 1e-9);
    EXPECT_NEAR(d.ColdMonthWS[1], -10.0, 1e-9);
    EXPECT_NEAR(d.ColdMonthWS[2], 4.05 - 1.0 / 40 / 10, 1e-9);
    EXPECT_NEAR(d.ColdMonthWS[3], -10.0, 1e-9);
    // At the heating dry bulb: the mean speed counts the calms, the
    // direction does not.
    EXPECT_NEAR(d.HeatingDB[0], -10.05 + 4.0 / 100 / 10, 1e-9);
    EXPECT_NEAR(d.HeatingMCWS[0], 1.6, 1e-9);
    EXPECT_EQ(d.HeatingMCWS[1], 90.0);
    EXPECT_NEAR(d.CoolingMCWS[0], 2.0, 1e-9);
    EXPECT_EQ(d.CoolingMCWS[1], 270.0);
}

TEST(StationStats, DirectionAtACalmHeatingPointFromTheNearestHoursWithWind) {
    // 100 calm hours at -10, 20 hours at -9 with wind from 180, 900 hours at
    // 10 with wind from 270. The bin round the heating dry bulb (-10.05)
    // holds calms only; it widens to the -9 hours, not to the whole year.
    std::vector<synth::Hour> h = Hours(2001, 1, 120, [](int i) {
        return i < 100 ? synth::Hour{0, 0, 0, 0, -10.0, -15.0, 0, 0.0}
                       : synth::Hour{0, 0, 0, 0, -9.0, -15.0, 180, 3.0};
    });
    for (const auto& [month, count] : {std::pair{7, 744}, std::pair{8, 156}})
        synth::Append(h, Hours(2001, month, count,
                               [](int) { return synth::Hour{0, 0, 0, 0, 10.0, 5.0, 270, 2.0}; }));
    const aerolune::TStationRecord d = Compute(h);
    EXPECT_NEAR(d.HeatingMCWS[0], 0.0, 1e-9); // the speed from the bin itself
    EXPECT_EQ(d.HeatingMCWS[1], 180.0);
}

TEST(StationStats, WindValuesFromTooFewHoursAreMissing) {
    // January (the cold month) at -10 degC with wind in some of its 744
    // hours (999, missing, in the rest); July at 10 degC, 2 m/s every hour.
    struct Case {
        int januaryWindHours;
        bool annual, coldMonth; // whether those values are there
    } cases[] = {
        {3, false, false},  // 50 % of the year, 0.4 % of January
        {560, false, true}, // 87.6 % of the year, 75.3 % of January
        {600, true, true},  // 90.3 % of the year, 80.6 % of January
    };
    for (const Case& c : cases) {
        std::vector<synth::Hour> h = Hours(2001, 1, 744, [&](int i) {
            return synth::Hour{0, 0, 0, 0, -10.0, -15.0, 90, i < c.januaryWindHours ? 4.0 : 999};
        });
        synth::Append(h, Hours(2001, 7, 744, [](int) {
                          return synth::Hour{0, 0, 0, 0, 10.0, 5.0, 270, 2.0};
                      }));
        const auto d = Compute(h);
        ASSERT_EQ(d.ColdMonth, 1);
        for (double v : {d.ExtremeWS[0], d.ExtremeWS[1], d.ExtremeWS[2], d.HeatingMCWS[0],
                         d.HeatingMCWS[1], d.CoolingMCWS[0], d.CoolingMCWS[1]})
            EXPECT_EQ(std::isnan(v), !c.annual) << c.januaryWindHours;
        for (double v : d.ColdMonthWS)
            EXPECT_EQ(std::isnan(v), !c.coldMonth) << c.januaryWindHours;
        EXPECT_FALSE(std::isnan(d.HeatingDB[0])); // the temperatures stay
    }
}
