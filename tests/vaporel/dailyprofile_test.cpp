// The hourly dry-bulb and wet-bulb profile of a month's design day.
#include "vaporel.h"
#include "weather.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(DailyProfile, FractionsOfTheRange) {
    EXPECT_EQ(aerolune::DayFraction[0], 0.87);
    EXPECT_EQ(aerolune::DayFraction[4], 1.00);
    EXPECT_EQ(aerolune::DayFraction[14], 0.00);
    EXPECT_EQ(aerolune::DayFraction[23], 0.82);
}

// Design dry bulb 30, daily range 10: the coolest hour is one range below,
// the warmest the design dry bulb itself.
TEST(DailyProfile, DryBulbsOfTheWorkedExample) {
    const TWeather w = RecordWithMonth(6, 30, 22, 10);
    TDayProfile db{}, wb{};
    w.DailyProfile(6, db, wb);
    EXPECT_DOUBLE_EQ(db[0], 21.3);
    EXPECT_EQ(db[4], 20);
    EXPECT_DOUBLE_EQ(db[8], 22.9);
    EXPECT_EQ(db[14], 30);
    EXPECT_DOUBLE_EQ(db[23], 21.8);
}

// One dew point for the day, from the design dry bulb and wet bulb; each
// hour's wet bulb from that hour's dry bulb and this dew point.
TEST(DailyProfile, WetBulbsFollowOneDewPoint) {
    const TWeather w = RecordWithMonth(6, 30, 22, 10, 95.461);
    TDayProfile db{}, wb{};
    w.DailyProfile(6, db, wb);
    const double dp = DewPoint(95.461, 30, 22, VAPOREL_KIND_WETBULB);
    ASSERT_TRUE(std::isfinite(dp));
    EXPECT_NEAR(wb[14], 22, 1e-6); // the design hour gets its own wet bulb back
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(wb[i], WetBulb(95.461, db[i], dp, VAPOREL_KIND_DEWPOINT)) << i;
        EXPECT_GT(wb[i], dp) << i;
        EXPECT_LT(wb[i], db[i]) << i;
    }
    // Constant moisture: the cooler the hour, the lower its wet bulb.
    EXPECT_LT(wb[4], wb[0]);
    EXPECT_LT(wb[0], wb[14]);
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

// Missing values (-99.9) are used as the numbers they are; the library's NaN
// for a pressure it cannot use is stored as it comes.
TEST(DailyProfile, MissingValuesGoInAsNumbers) {
    const TWeather w = RecordWithMonth(5, 25, 18, aerolune::MissingReal, aerolune::MissingReal);
    TDayProfile db{}, wb{};
    w.DailyProfile(5, db, wb);
    EXPECT_DOUBLE_EQ(db[4], 25 + 99.9);
    EXPECT_EQ(db[14], 25);
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_TRUE(std::isnan(wb[i])) << i;
}

} // namespace
