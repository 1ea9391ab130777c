// The hourly dry-bulb and wet-bulb profile of a month's design day.
#include "reference.h"
#include "vaporel.h"
#include "weather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using aerolune::TDayProfile;
using aerolune::TWeather;

// A record whose month Month has the given design day; every other month is
// set apart so that reading the wrong month shows.
TWeather RecordWithMonth(int Month, double DB, double WB, double Range, double StdP = 101.325) {
    TWeather w;
    w.StdP = StdP;
    for (int m = 0; m < 12; ++m) {
        w.MonthlyDBWB[static_cast<std::size_t>(2 * m)] = 5 + m;
        w.MonthlyDBWB[static_cast<std::size_t>(2 * m + 1)] = 1 + m;
        w.DailyRange[static_cast<std::size_t>(m)] = 3;
    }
    w.MonthlyDBWB[static_cast<std::size_t>(2 * Month)] = DB;
    w.MonthlyDBWB[static_cast<std::size_t>(2 * Month + 1)] = WB;
    w.DailyRange[static_cast<std::size_t>(Month)] = Range;
    return w;
}

// Every hour's fraction of the daily range, and the dry bulb it gives with a
// design dry bulb of 30 and a range of 10: the coolest hour (4) is one range
// below, the warmest (14) the design dry bulb itself.
TEST(DailyProfile, FractionsAndDryBulbsOfEveryHour) {
    const std::pair<double, double> hours[24] = {
        {0.87, 21.3}, {0.92, 20.8}, {0.96, 20.4}, {0.99, 20.1}, {1.00, 20.0}, {0.98, 20.2},
        {0.93, 20.7}, {0.84, 21.6}, {0.71, 22.9}, {0.56, 24.4}, {0.39, 26.1}, {0.23, 27.7},
        {0.11, 28.9}, {0.03, 29.7}, {0.00, 30.0}, {0.03, 29.7}, {0.10, 29.0}, {0.21, 27.9},
        {0.34, 26.6}, {0.47, 25.3}, {0.58, 24.2}, {0.68, 23.2}, {0.76, 22.4}, {0.82, 21.8},
    };
    const TWeather w = RecordWithMonth(6, 30, 22, 10);
    TDayProfile db{}, wb{};
    w.DailyProfile(6, db, wb);
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(aerolune::DayFraction[i], hours[i].first) << i;
        EXPECT_NEAR(db[i], hours[i].second, 1e-12) << i;
    }
}

// The day's moisture is the design condition's: with each reference point's
// dry bulb and wet bulb as the design pair and its dew point one range below
// the dry bulb, the design hour has the point's wet bulb and the coolest hour
// is saturated at the point's dew point. In between, the wet bulb rises and
// falls with the dry bulb.
TEST(DailyProfile, WetBulbsAgreeWithTheReferencePoints) {
    const auto points = vaporeltest::ReadReference();
    ASSERT_FALSE(points.empty());
    for (const auto& r : points) {
        SCOPED_TRACE(testing::Message() << "p=" << r.Pressure << " db=" << r.DryBulb
                                        << " wb=" << r.WetBulb << " dp=" << r.DewPoint);
        const TWeather w =
            RecordWithMonth(6, r.DryBulb, r.WetBulb, r.DryBulb - r.DewPoint, r.Pressure);
        TDayProfile db{}, wb{};
        w.DailyProfile(6, db, wb);
        EXPECT_NEAR(wb[14], r.WetBulb, 0.001);
        EXPECT_NEAR(db[4], r.DewPoint, 1e-9);
        EXPECT_NEAR(wb[4], r.DewPoint, 0.001);
        for (std::size_t i = 0; i < 24; ++i) {
            EXPECT_LE(wb[i], db[i]) << i;
            EXPECT_GE(wb[i], r.DewPoint - 0.001) << i;
            EXPECT_LE(wb[i], r.WetBulb + 0.001) << i;
            for (std::size_t k = 0; k < 24; ++k)
                if (db[k] < db[i]) {
                    EXPECT_LT(wb[k], wb[i]) << k << " " << i;
                }
        }
    }
}

TEST(DailyProfile, NoRangeGivesAFlatDay) {
    const TWeather w = RecordWithMonth(2, 18.4, 12.1, 0);
    TDayProfile db{}, wb{};
    w.DailyProfile(2, db, wb);
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(db[i], 18.4) << i;
        EXPECT_EQ(wb[i], wb[0]) << i;
    }
    EXPECT_NEAR(wb[0], 12.1, 1e-6);
}

// A humid design day with a wide range: its dew point lies above the dry
// bulb of the cool hours, where the wet bulb is held at the dry bulb.
TEST(DailyProfile, WetBulbClippedToTheDryBulb) {
    const TWeather w = RecordWithMonth(7, 30, 29, 10);
    TDayProfile db{}, wb{};
    w.DailyProfile(7, db, wb);
    const double dp = DewPoint(101.325, 30, 29, VAPOREL_KIND_WETBULB);
    ASSERT_GT(dp, db[4]);
    ASSERT_GT(WetBulb(101.325, db[4], dp, VAPOREL_KIND_DEWPOINT), db[4]);
    int clipped = 0;
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_LE(wb[i], db[i]) << i;
        if (db[i] < dp) {
            EXPECT_EQ(wb[i], db[i]) << i;
            ++clipped;
        }
    }
    EXPECT_GT(clipped, 3);
    EXPECT_LT(wb[14], db[14]); // the warm hours are not touched
}

// Month 0 reads January's pair and range, month 11 December's.
TEST(DailyProfile, JanuaryAndDecember) {
    TWeather w = RecordWithMonth(0, -5, -7, 6);
    w.MonthlyDBWB[22] = 2;
    w.MonthlyDBWB[23] = 0.5;
    w.DailyRange[11] = 4;
    TDayProfile db{}, wb{};
    w.DailyProfile(0, db, wb);
    EXPECT_EQ(db[14], -5);
    EXPECT_EQ(db[4], -11);
    EXPECT_NEAR(wb[14], -7, 1e-6);
    w.DailyProfile(11, db, wb);
    EXPECT_EQ(db[14], 2);
    EXPECT_EQ(db[4], -2);
    EXPECT_NEAR(wb[14], 0.5, 1e-6);
}

// The library's NaN for a pressure it cannot use is stored as it comes.
TEST(DailyProfile, TheLibrarysNaNIsStoredAsItComes) {
    const TWeather w = RecordWithMonth(5, 25, 18, 8, aerolune::MissingReal);
    TDayProfile db{}, wb{};
    w.DailyProfile(5, db, wb);
    EXPECT_DOUBLE_EQ(db[4], 17);
    EXPECT_EQ(db[14], 25);
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_TRUE(std::isnan(wb[i])) << i;
}

// A station observed without humidity has no coincident wet bulb: its day
// still has the dry bulbs, and no hour gets a made-up wet bulb. Without a
// design dry bulb or a daily range there is no day at all.
TEST(DailyProfile, AMissingValueLeavesOnlyWhatTheRecordCanGive) {
    using aerolune::MissingReal;
    struct Case {
        double DB, WB, Range;
        bool DryKnown, WetKnown;
    };
    for (const Case& c : {Case{37, MissingReal, 10.5, true, false},
                          Case{37, 22, MissingReal, false, false},
                          Case{MissingReal, 22, 10.5, false, false}}) {
        const TWeather w = RecordWithMonth(7, c.DB, c.WB, c.Range);
        TDayProfile db{}, wb{};
        w.DailyProfile(7, db, wb);
        for (std::size_t i = 0; i < 24; ++i) {
            EXPECT_EQ(db[i] != MissingReal, c.DryKnown) << c.DB << " " << c.Range << " " << i;
            EXPECT_EQ(wb[i], MissingReal) << c.DB << " " << c.WB << " " << i;
        }
        if (c.DryKnown) {
            EXPECT_NEAR(db[14], c.DB, 1e-12);
        }
    }
}

} // namespace
