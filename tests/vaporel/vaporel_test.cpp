// The psychrometric library against reference points, its own consistency
// over a sweep of conditions, and its answers to input it cannot serve.

#include "reference.h"
#include "vaporel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using vaporeltest::ReadReference;

TEST(VaporelReference, EveryRowWithinTolerance) {
    const auto points = ReadReference();
    ASSERT_EQ(points.size(), 120u);
    for (const auto& r : points) {
        SCOPED_TRACE(testing::Message() << "p=" << r.Pressure << " db=" << r.DryBulb
                                        << " dp=" << r.DewPoint << " wb=" << r.WetBulb);
        EXPECT_NEAR(WetBulb(r.Pressure, r.DryBulb, r.DewPoint, VAPOREL_KIND_DEWPOINT), r.WetBulb,
                    0.001);
        EXPECT_NEAR(DewPoint(r.Pressure, r.DryBulb, r.WetBulb, VAPOREL_KIND_WETBULB),
                    r.DewPointFromWetBulb, 0.001);
        const double w = HumRatioFromDewPoint(r.DewPoint, r.Pressure) * 1000;
        EXPECT_NEAR(w, r.HumRatioGPerKg, 0.001 * r.HumRatioGPerKg);
        // The humidity-ratio forms agree with the same points.
        EXPECT_NEAR(DewPointFromHumRatio(r.HumRatioGPerKg / 1000, r.Pressure), r.DewPoint, 0.001);
        EXPECT_NEAR(WetBulbFromHumRatio(r.DryBulb, r.HumRatioGPerKg / 1000, r.Pressure), r.WetBulb,
                    0.001);
        EXPECT_NEAR(HumRatioFromWetBulb(r.DryBulb, r.WetBulb, r.Pressure) * 1000, r.HumRatioGPerKg,
                    0.001 * r.HumRatioGPerKg);
    }
}

// Published values of the saturation pressure and of the standard atmosphere.
TEST(VaporelRelations, SaturationPressureStandardPressureEnthalpy) {
    EXPECT_NEAR(VapSatPressure(20), 2.3389, 0.0002);
    EXPECT_NEAR(VapSatPressure(-20), 0.10326, 0.00002); // over ice
    EXPECT_NEAR(VapSatPressure(0.01), 0.61166, 0.00002);
    EXPECT_NEAR(VapSatPressure(100), 101.42, 0.01);
    EXPECT_DOUBLE_EQ(StandardPressure(0), 101.325);
    EXPECT_NEAR(StandardPressure(1500), 84.556, 0.001);
    EXPECT_NEAR(StandardPressure(-500), 107.478, 0.001);
    EXPECT_DOUBLE_EQ(MoistAirEnthalpy(20, 0), 20.12);
    EXPECT_NEAR(MoistAirEnthalpy(20, 0.01), 20.12 + 0.01 * (2501 + 1.86 * 20), 1e-12);
}

// Saturation pressures of water and ice as the handbook tabulates them
// (ASHRAE Handbook - Fundamentals 2017, SI, chapter 1, Table 3 "Thermodynamic
// Properties of Water at Saturation", column pws, kPa). Eqs. (5) and (6) meet
// them within 300 ppm; at -60 degC, where the table gives three figures, the
// ice relation lies about 0.15 % above, so that row is held to half a unit of
// its last figure.
TEST(VaporelHandbook, SaturationPressureTable3) {
    struct TRow {
        double Temperature, Pressure, RelTolerance;
    };
    const TRow rows[] = {
        {-60, 0.00108, 0.005}, // Table 3, over ice
        {-20, 0.10326, 3e-4},  // Table 3, over ice
        {-5, 0.40178, 3e-4},   // Table 3, over ice
        {5, 0.87258, 3e-4},    // Table 3, over water
        {25, 3.1699, 3e-4},    // Table 3, over water
        {50, 12.352, 3e-4},    // Table 3, over water
        {100, 101.42, 3e-4},   // Table 3, over water
        {150, 476.16, 3e-4},   // Table 3, over water
    };
    for (const auto& r : rows)
        EXPECT_NEAR(VapSatPressure(r.Temperature) / r.Pressure, 1, r.RelTolerance)
            << r.Temperature << " degC";
}

// Saturated moist air at 101.325 kPa against the handbook's Table 2
// "Thermodynamic Properties of Moist Air at Standard Atmospheric Pressure"
// (ASHRAE Handbook - Fundamentals 2017, SI, chapter 1; columns Ws, kg/kg, and
// hs, kJ/kg). The table includes the enhancement factor of real moist air
// (about 1.004-1.005 near room temperature, more when hot); our relations are
// those of ideal gases, so Ws comes out 0.4-0.6 % low up to 50 degC and about
// 1.2 % low at 85 degC, where the vapour is most of the mixture. hs follows:
// held within 1 %, or 0.05 kJ/kg where the value is near zero.
TEST(VaporelHandbook, SaturatedMoistAirTable2) {
    struct TRow {
        double Temperature, Ws, WsRelTolerance, Hs;
    };
    const TRow rows[] = {
        {-50, 0.0000243, 0.007, -50.222}, {-20, 0.0006373, 0.007, -18.542},
        {-5, 0.0024863, 0.007, 1.164},    {5, 0.005425, 0.007, 18.639},
        {25, 0.020173, 0.007, 76.504},    {50, 0.086863, 0.008, 275.353},
        {85, 0.838105, 0.015, 2307.539},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.Temperature << " degC");
        const double ws = HumRatioFromDewPoint(r.Temperature, 101.325);
        EXPECT_NEAR(ws / r.Ws, 1, r.WsRelTolerance);
        // Enthalpy of the saturated state, whatever our Ws: the table's own
        // Ws isolates the enthalpy relation from the saturation one.
        EXPECT_NEAR(MoistAirEnthalpy(r.Temperature, r.Ws), r.Hs,
                    std::max(0.05, 0.01 * std::fabs(r.Hs)));
        EXPECT_NEAR(MoistAirEnthalpy(r.Temperature, ws), r.Hs,
                    std::max(0.05, 0.01 * std::fabs(r.Hs)));
    }
}

// The handbook's worked Example 1 (chapter 1): air at 40 degC dry bulb,
// 20 degC wet bulb and 101.325 kPa has W = 0.0065 kg/kg and h = 56.7 kJ/kg
// (both printed to those figures; our saturation ratio at the wet bulb lacks
// the enhancement factor, which lowers W by about 1e-4).
TEST(VaporelHandbook, WorkedExampleOne) {
    const double w = HumRatioFromWetBulb(40, 20, 101.325);
    EXPECT_NEAR(w, 0.0065, 0.00015);
    EXPECT_NEAR(MoistAirEnthalpy(40, w), 56.7, 0.1);
    EXPECT_NEAR(WetBulbFromHumRatio(40, w, 101.325), 20, 1e-6);
}

// The ice and water curves meet at the triple point, and both rise steadily.
TEST(VaporelRelations, SaturationPressureContinuousAtTriplePoint) {
    const double below = VapSatPressure(std::nextafter(0.01, 0.0));
    const double at = VapSatPressure(0.01);
    EXPECT_NEAR(below / at, 1, 1e-6);
    double last = 0;
    for (double t = -100; t <= 200; t += 0.005) {
        const double p = VapSatPressure(t);
        ASSERT_GT(p, last) << t;
        last = p;
    }
}

// Over pressures from high plateaus to below sea level, dry bulbs from arctic
// to desert, and dew points from saturation to very dry air: the wet bulb
// lies between the dew point and the dry bulb, and each function inverts the
// other to far better than the solver tolerance.
TEST(VaporelRelations, SweepOrderAndRoundTrips) {
    int points = 0;
    for (double p : {60.0, 70.0, 84.556, 95.461, 101.325, 105.0}) {
        for (double t = -40; t <= 50; t += 0.5) {
            SCOPED_TRACE(testing::Message() << "p=" << p << " t=" << t);
            for (double depression = 0; depression <= 40; depression += 0.37) {
                const double dp = t - depression;
                const double wb = WetBulb(p, t, dp, VAPOREL_KIND_DEWPOINT);
                ASSERT_LE(dp, wb + 1e-9) << dp;
                ASSERT_LE(wb, t + 1e-9) << dp;
                ASSERT_NEAR(DewPoint(p, t, wb, VAPOREL_KIND_WETBULB), dp, 1e-6) << dp;
                const double w = HumRatioFromDewPoint(dp, p);
                ASSERT_NEAR(HumRatioFromWetBulb(t, wb, p), w, 1e-9) << dp;
                ASSERT_NEAR(DewPointFromHumRatio(w, p), dp, 1e-6) << dp;
                ASSERT_NEAR(WetBulbFromHumRatio(t, w, p), wb, 1e-6) << dp;
                ++points;
            }
        }
    }
    EXPECT_GT(points, 100000);
}

// The whole range of dry bulbs, above the boiling point too, with relative
// humidities of 10 to 90 % wherever the vapour pressure stays below the total
// pressure: a finite wet bulb not above the dry bulb, and dew point, wet bulb
// and humidity ratio each give the others back.
TEST(VaporelRelations, FullRangeSweep) {
    int points = 0, aboveBoiling = 0;
    for (double p : {60.0, 75.0, 90.0, 101.325, 110.0}) {
        const double boiling = DewPointFromHumRatio(1e6, p);
        for (double t = -100; t <= 200; t += 0.25) {
            const double ps = VapSatPressure(t);
            for (int rh = 10; rh <= 90; rh += 10) {
                SCOPED_TRACE(testing::Message() << "p=" << p << " t=" << t << " rh=" << rh);
                const double pw = ps * rh / 100;
                if (pw >= p) continue;
                const double w = 0.621945 * pw / (p - pw);
                const double wb = WetBulbFromHumRatio(t, w, p);
                ASSERT_TRUE(std::isfinite(wb));
                ASSERT_LE(wb, t);
                ASSERT_LT(wb, boiling);
                ASSERT_NEAR(WetBulbFromHumRatio(t, HumRatioFromWetBulb(t, wb, p), p), wb, 1e-6);
                const double dp = DewPointFromHumRatio(w, p);
                if (std::isnan(dp)) { // frost point below -100 degC
                    ASSERT_LT(pw, VapSatPressure(-100));
                    continue;
                }
                ASSERT_LE(dp, wb + 1e-9);
                ASSERT_NEAR(WetBulb(p, t, dp, VAPOREL_KIND_DEWPOINT), wb, 1e-6);
                ASSERT_NEAR(DewPoint(p, t, wb, VAPOREL_KIND_WETBULB), dp, 1e-6);
                ++points;
                if (t >= boiling) ++aboveBoiling;
            }
        }
    }
    EXPECT_GT(points, 35000);
    EXPECT_GT(aboveBoiling, 4000);
}

// Near freezing the wet bulb switches from the relation over water to the one
// over ice; the solution there still satisfies its relation exactly and the
// dew point comes back.
TEST(VaporelRelations, WetBulbAcrossFreezingPoint) {
    for (double t : {0.5, 3.0, 8.0, 15.0}) {
        SCOPED_TRACE(testing::Message() << "t=" << t);
        for (double dp = -30; dp <= 0.5 && dp <= t; dp += 0.01) {
            const double wb = WetBulb(101.325, t, dp, VAPOREL_KIND_DEWPOINT);
            ASSERT_TRUE(std::isfinite(wb)) << dp;
            ASSERT_NEAR(HumRatioFromWetBulb(t, wb, 101.325), HumRatioFromDewPoint(dp, 101.325),
                        1e-9)
                << dp;
            ASSERT_NEAR(DewPoint(101.325, t, wb, VAPOREL_KIND_WETBULB), dp, 1e-6) << dp;
        }
    }
}

TEST(VaporelKinds, ThirdValueOfItsOwnKindComesBackAsGiven) {
    EXPECT_EQ(WetBulb(101.325, 30, 22.5, VAPOREL_KIND_WETBULB), 22.5);
    EXPECT_EQ(DewPoint(101.325, 30, 18.25, VAPOREL_KIND_DEWPOINT), 18.25);
    // Saturated air: all three temperatures are one.
    EXPECT_EQ(DewPoint(101.325, 12.5, 12.5, VAPOREL_KIND_WETBULB), 12.5);
    EXPECT_EQ(WetBulb(101.325, 12.5, 12.5, VAPOREL_KIND_DEWPOINT), 12.5);
}

// A dew point above the dry bulb (air holding more water than it can at that
// temperature) gives a wet bulb above the dry bulb, below the dew point; the
// daily profile relies on seeing it above and clips it.
TEST(VaporelKinds, DewPointAboveDryBulbGivesWetBulbAboveIt) {
    const double wb = WetBulb(101.325, 10, 15, VAPOREL_KIND_DEWPOINT);
    EXPECT_GT(wb, 10);
    EXPECT_LT(wb, 15);
    EXPECT_EQ(DewPoint(101.325, 10, 15, VAPOREL_KIND_DEWPOINT), 15);
}

struct TInvalidCase {
    const char* What;
    double Value;
};

TEST(VaporelInvalid, NaNForWhatCannotBeAnswered) {
    const TInvalidCase cases[] = {
        {"unknown kind 1", DewPoint(101.325, 30, 20, 1)},
        {"unknown kind 3", WetBulb(101.325, 30, 20, 3)},
        {"unknown kind -1", DewPoint(101.325, 30, 20, -1)},
        {"unknown kind 5", WetBulb(101.325, 30, 20, 5)},
        {"wet bulb above dry bulb", DewPoint(101.325, 20, 20.5, VAPOREL_KIND_WETBULB)},
        {"wet bulb above dry bulb, as given", WetBulb(101.325, 20, 20.5, VAPOREL_KIND_WETBULB)},
        {"wet bulb below that of dry air", DewPoint(101.325, 50, 10, VAPOREL_KIND_WETBULB)},
        {"wet bulb below that of dry air, as given",
         WetBulb(101.325, 50, 10, VAPOREL_KIND_WETBULB)},
        {"humidity ratio of a wet bulb too low", HumRatioFromWetBulb(50, 10, 101.325)},
        {"NaN pressure", WetBulb(NaN, 30, 20, VAPOREL_KIND_DEWPOINT)},
        {"NaN dry bulb", WetBulb(101.325, NaN, 20, VAPOREL_KIND_DEWPOINT)},
        {"NaN dew point", WetBulb(101.325, 30, NaN, VAPOREL_KIND_DEWPOINT)},
        {"NaN wet bulb", DewPoint(101.325, 30, NaN, VAPOREL_KIND_WETBULB)},
        {"NaN dry bulb with wet bulb", DewPoint(101.325, NaN, 20, VAPOREL_KIND_WETBULB)},
        {"missing pressure", DewPoint(-99.9, 30, 20, VAPOREL_KIND_WETBULB)},
        {"missing pressure, saturated air", DewPoint(-99.9, 30, 30, VAPOREL_KIND_WETBULB)},
        {"missing pressure, dew point as given", DewPoint(-99.9, 30, 20, VAPOREL_KIND_DEWPOINT)},
        {"zero pressure", WetBulb(0, 30, 20, VAPOREL_KIND_DEWPOINT)},
        {"infinite pressure", WetBulb(INFINITY, 30, 20, VAPOREL_KIND_DEWPOINT)},
        {"dry bulb below range", WetBulb(101.325, -120, -130, VAPOREL_KIND_DEWPOINT)},
        {"dew point below range", WetBulb(101.325, 30, -150, VAPOREL_KIND_DEWPOINT)},
        {"dry bulb above range", WetBulb(101.325, 200.5, 20, VAPOREL_KIND_DEWPOINT)},
        {"dew point above boiling", WetBulb(101.325, 150, 100.5, VAPOREL_KIND_DEWPOINT)},
        {"dew point above boiling, as given", DewPoint(60, 150, 90, VAPOREL_KIND_DEWPOINT)},
        {"humidity ratio of a dew point above boiling", HumRatioFromDewPoint(90, 60)},
        {"wet bulb above boiling", DewPoint(60, 150, 90, VAPOREL_KIND_WETBULB)},
        {"wet bulb above boiling, as given", WetBulb(60, 150, 90, VAPOREL_KIND_WETBULB)},
        {"wet bulb more than 1 degC below -100",
         HumRatioFromWetBulb(-100, -101.01, 0.5)},
        {"dew point below -100 from a wet bulb", DewPoint(101.325, -100, -100.01,
                                                          VAPOREL_KIND_WETBULB)},
        {"saturation pressure out of range", VapSatPressure(250)},
        {"negative humidity ratio", DewPointFromHumRatio(-0.001, 101.325)},
        {"no vapour, no dew point", DewPointFromHumRatio(0, 101.325)},
        {"negative humidity ratio for a wet bulb", WetBulbFromHumRatio(20, -0.001, 101.325)},
        {"negative humidity ratio for enthalpy", MoistAirEnthalpy(20, -0.001)},
        {"elevation beyond the atmosphere", StandardPressure(50000)},
        {"NaN elevation", StandardPressure(NaN)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(std::isnan(c.Value)) << c.What << ": " << c.Value;
}

// Dry air still has a wet bulb, the lowest one the dry bulb allows; its
// humidity ratio is zero and nothing below it is valid.
TEST(VaporelInvalid, DryAirIsTheLowerLimit) {
    const double wb = WetBulbFromHumRatio(50, 0, 101.325);
    ASSERT_TRUE(std::isfinite(wb));
    EXPECT_NEAR(HumRatioFromWetBulb(50, wb + 1e-6, 101.325), 0, 1e-8);
    EXPECT_TRUE(std::isnan(HumRatioFromWetBulb(50, wb - 1e-3, 101.325)));
    EXPECT_TRUE(std::isnan(DewPoint(101.325, 50, wb - 1e-3, VAPOREL_KIND_WETBULB)));
}

// Relations the psychrometric chart draws its lines with.

// Each reference row is one point of the chart: its dew point lies on the
// saturation curve at its humidity ratio, the relative humidity through it
// leads back to it, and its wet-bulb line passes through it.
TEST(VaporelChartRelations, LineFamiliesThroughReferencePoints) {
    for (const auto& r : ReadReference()) {
        SCOPED_TRACE(testing::Message() << "p=" << r.Pressure << " db=" << r.DryBulb
                                        << " dp=" << r.DewPoint << " wb=" << r.WetBulb);
        const double w = r.HumRatioGPerKg / 1000;
        EXPECT_NEAR(HumRatioFromRelHum(r.DewPoint, 1, r.Pressure), w, 0.001 * w);
        const double rh = RelHumFromHumRatio(r.DryBulb, w, r.Pressure);
        EXPECT_GT(rh, 0);
        EXPECT_LE(rh, 1 + 1e-9);
        EXPECT_NEAR(HumRatioFromRelHum(r.DryBulb, rh, r.Pressure), w, 1e-12);
        EXPECT_NEAR(DryBulbFromWetBulb(r.WetBulb, w, r.Pressure), r.DryBulb, 0.002);
        EXPECT_NEAR(DryBulbFromEnthalpy(MoistAirEnthalpy(r.DryBulb, w), w), r.DryBulb, 1e-9);
        EXPECT_NEAR(DryBulbFromVolume(MoistAirVolume(r.DryBulb, w, r.Pressure), w, r.Pressure),
                    r.DryBulb, 1e-9);
    }
}

// ASHRAE Handbook - Fundamentals, chapter 1, table 2 (moist air at 101.325
// kPa), as republished to two or three figures by the Engineering ToolBox
// ("Moist Air Properties"): saturation humidity ratio, specific volume of dry
// and of saturated air, enthalpy of dry air. The table holds real-gas values;
// the chapter puts the error of the perfect-gas relations used here below
// 0.7 % for these quantities, so each value must agree within 0.7 % plus half
// a unit of its last printed figure.
TEST(VaporelChartRelations, PublishedTableAtStandardPressure) {
    struct TRow {
        double T, Ws, WsUnit, Va, Vs, Ha;
    };
    const TRow rows[] = {
        {-20, 0.00064, 0.00001, 0.716, 0.717, -20.1}, {0, 0.0038, 0.0001, 0.773, 0.778, 0},
        {10, 0.0077, 0.0001, 0.802, 0.812, 10.1},      {20, 0.015, 0.001, 0.830, 0.850, 20.1},
        {30, 0.027, 0.001, 0.859, 0.896, 30.2},        {40, 0.049, 0.001, 0.887, 0.957, 40.2},
    };
    const auto within = [](double value, double reference, double unit) {
        return std::fabs(value - reference) <= 0.007 * std::fabs(reference) + unit / 2;
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "t=" << r.T);
        const double ws = HumRatioFromRelHum(r.T, 1, 101.325);
        EXPECT_PRED3(within, ws, r.Ws, r.WsUnit);
        EXPECT_PRED3(within, MoistAirVolume(r.T, 0, 101.325), r.Va, 0.001);
        EXPECT_PRED3(within, MoistAirVolume(r.T, ws, 101.325), r.Vs, 0.001);
        EXPECT_PRED3(within, MoistAirEnthalpy(r.T, 0), r.Ha, 0.1);
        EXPECT_NEAR(RelHumFromHumRatio(r.T, ws, 101.325), 1, 1e-12);
    }
}

// A wet-bulb line ends on the saturation curve at its own temperature, over
// water and over ice, and meets the dry-air line where the wet bulb of dry air
// says it does (away from 0 degC, where dry air has a wet bulb over ice too).
TEST(VaporelChartRelations, WetBulbLineEnds) {
    struct TCase {
        double P, Tw;
    };
    for (const auto& c : {TCase{101.325, -20}, TCase{101.325, -0.5}, TCase{101.325, 12},
                          TCase{101.325, 25}, TCase{70, -5}, TCase{70, 12}, TCase{70, 30}}) {
        SCOPED_TRACE(testing::Message() << "p=" << c.P << " tw=" << c.Tw);
        const double ws = HumRatioFromDewPoint(c.Tw, c.P);
        EXPECT_NEAR(DryBulbFromWetBulb(c.Tw, ws, c.P), c.Tw, 1e-9);
        EXPECT_NEAR(WetBulbFromHumRatio(DryBulbFromWetBulb(c.Tw, 0, c.P), 0, c.P), c.Tw, 1e-6);
        EXPECT_TRUE(std::isnan(DryBulbFromWetBulb(c.Tw, ws * 1.01, c.P)));
    }
    // The dry-air end of a warm wet-bulb line at a low pressure lies above
    // boiling, where dry air still has its wet bulb.
    EXPECT_GT(DryBulbFromWetBulb(30, 0, 70), 90);
}

// The dry bulb on a wet-bulb line at a humidity ratio gives that humidity
// ratio back at its wet bulb, over ice, at the freezing point itself (where
// both must take the relation over water) and over water.
TEST(VaporelChartRelations, DryBulbOnAWetBulbLineLeadsBackToItsHumidityRatio) {
    for (const double p : {101.325, 80.0})
        for (const double tw : {-5.0, -0.01, 0.0, 0.01, 15.0})
            for (const double share : {0.2, 0.9}) {
                SCOPED_TRACE(testing::Message() << "p=" << p << " tw=" << tw << " share=" << share);
                const double w = share * HumRatioFromDewPoint(tw, p);
                const double t = DryBulbFromWetBulb(tw, w, p);
                ASSERT_GT(t, tw);
                EXPECT_NEAR(HumRatioFromWetBulb(t, tw, p), w, 1e-12);
            }
}

TEST(VaporelChartRelations, NaNForWhatCannotBeAnswered) {
    const TInvalidCase cases[] = {
        {"relative humidity above 1", HumRatioFromRelHum(20, 1.01, 101.325)},
        {"negative relative humidity", HumRatioFromRelHum(20, -0.01, 101.325)},
        {"saturated vapour at boiling", HumRatioFromRelHum(100, 1, 101.325)},
        {"relative humidity without pressure", RelHumFromHumRatio(20, 0.01, -99.9)},
        {"negative humidity ratio", RelHumFromHumRatio(20, -0.001, 101.325)},
        {"volume without pressure", MoistAirVolume(20, 0.01, 0)},
        {"volume below the range", MoistAirVolume(-120, 0, 101.325)},
        {"enthalpy NaN", DryBulbFromEnthalpy(NaN, 0.01)},
        {"enthalpy far below the range", DryBulbFromEnthalpy(-500, 0)},
        {"zero volume", DryBulbFromVolume(0, 0.01, 101.325)},
        {"wet bulb NaN", DryBulbFromWetBulb(NaN, 0.01, 101.325)},
        {"wet bulb with negative humidity ratio", DryBulbFromWetBulb(10, -0.001, 101.325)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(std::isnan(c.Value)) << c.What << ": " << c.Value;
}

} // namespace
