// The screening of the hourly values on made-up series: each test catches
// its kind of fault, and the real extreme that resembles it passes.
#include "screening.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

using namespace aerolune::design;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A small deterministic wobble, so that no value repeats for long.
double Noise(int i) {
    return 0.3 * std::sin(i * 1.7) + 0.2 * std::sin(i * 0.37);
}

// 31 days of a month; make(i, hour) fills one hour (i counts from 0).
std::vector<THour> Month(int month, const std::function<void(int, THour&)>& make) {
    std::vector<THour> v;
    for (int i = 0; i < 31 * 24; ++i) {
        THour h;
        h.Month = month;
        h.Day = 1 + i / 24;
        h.Hour = 1 + i % 24;
        make(i, h);
        v.push_back(h);
    }
    return v;
}

double Diurnal(int i, double amplitude) {
    return amplitude * std::sin(2 * Pi * (i % 24 - 9) / 24.0);
}

// A tropical May: 27 degC +-3 over the day, dew point 22, trade wind 5 m/s.
std::vector<THour> Tropical() {
    return Month(5, [](int i, THour& h) {
        h.DryBulb = 27 + Diurnal(i, 3) + Noise(i);
        h.DewPoint = 22 + Noise(i + 5);
        h.WindSpeed = 5 + Noise(i + 9);
        h.WindDir = 90;
    });
}

// A continental January: -5 degC with six-day swings of +-10 and a
// daily cycle of +-4.
std::vector<THour> Continental() {
    return Month(1, [](int i, THour& h) {
        h.DryBulb = -5 + 10 * std::sin(2 * Pi * i / 144.0) + Diurnal(i, 4) + Noise(i);
        h.DewPoint = h.DryBulb - 3;
        h.WindSpeed = 4 + Noise(i);
        h.WindDir = 270;
    });
}

// A smooth bump over [start, start + hours): 0 at both ends, 1 at the middle.
double Bump(int i, int start, int hours) {
    if (i < start || i >= start + hours) return 0;
    return std::sin(Pi * (i - start + 0.5) / hours);
}

// The air mass changes: dry bulb and dew point together.
void Shift(THour& h, double by) {
    h.DryBulb += by;
    h.DewPoint += by;
}

double Round1(double x) {
    return std::round(10 * x) / 10;
}

// A gap filler's work: hour e set to the bad value, the hours between it and
// hour `to` on a straight line to that hour's value, in tenths as in a file.
void StraightLine(std::vector<THour>& v, double THour::*member, int e, double bad, int to) {
    const auto at = [&](int k) -> double& { return v[static_cast<std::size_t>(k)].*member; };
    const double end = Round1(at(to));
    const int n = std::abs(to - e);
    at(to) = end;
    for (int k = 0; k < n; ++k)
        at(e + (to > e ? k : -k)) = Round1(bad + (end - bad) * k / n);
}

std::size_t DroppedBy(const TScreenReport& r, TElement e, TCheck c) {
    return r.Dropped[e][c];
}

} // namespace

TEST(Screening, EachFaultIsCaughtByItsTest) {
    struct Case {
        const char* what;
        std::function<void(std::vector<THour>&)> damage;
        TElement element;
        TCheck check;
        std::size_t dropped;
    } cases[] = {
        {"dry bulb 64 degC", [](auto& v) { v[100].DryBulb = 64; }, ElDryBulb, CkRange, 1},
        {"dew point 40.8 degC", [](auto& v) { v[100].DewPoint = 40.8; }, ElDewPoint, CkRange, 1},
        {"wind 95 m/s", [](auto& v) { v[100].WindSpeed = 95; }, ElWindSpeed, CkRange, 1},
        {"direction 361", [](auto& v) { v[100].WindDir = 361; }, ElWindDir, CkRange, 1},
        {"one-hour drop to -30.3", [](auto& v) { v[300].DryBulb = -30.3; }, ElDryBulb, CkSpike, 1},
        {"two hours 20 K up and back",
         [](auto& v) { v[300].DryBulb += 20, v[301].DryBulb += 20; }, ElDryBulb, CkSpike, 2},
        {"dew point spike 33 in a night of 22", [](auto& v) { v[3].DewPoint = 33; }, ElDewPoint,
         CkSpike, 1},
        {"a whole day at 41.0",
         [](auto& v) {
             for (int k = 240; k < 264; ++k)
                 v[static_cast<std::size_t>(k)].DryBulb = 41.0;
         },
         ElDryBulb, CkPersistence, 24},
        {"wind stuck at 40.0 for a day",
         [](auto& v) {
             for (int k = 240; k < 270; ++k)
                 v[static_cast<std::size_t>(k)].WindSpeed = 40.0;
         },
         ElWindSpeed, CkPersistence, 30},
        // A bad 13.4 degC at 19 h drawn down to from 17 h (two straight
        // steps) and filled back up over eleven hours at +1.1 K/h: the bad
        // hour and the twelve filled hours go, the two ordinary ends stay.
        {"a bad cold hour filled back in straight lines",
         [](auto& v) {
             StraightLine(v, &THour::DryBulb, 306, 13.4, 317);
             StraightLine(v, &THour::DryBulb, 306, 13.4, 304);
         },
         ElDryBulb, CkInterpolation, 12},
        // A straight rise over twelve hours to 42.0 degC at dawn (16 K above
        // the usual), then down in two straight steps of 8 K.
        {"a straight rise to a bad hot hour",
         [](auto& v) {
             StraightLine(v, &THour::DryBulb, 413, 42.0, 401);
             StraightLine(v, &THour::DryBulb, 413, 42.0, 415);
         },
         ElDryBulb, CkInterpolation, 13},
        // A jump of 11 K at 20 h and a straight decay over five hours.
        {"a jump and a five-hour straight decay",
         [](auto& v) { StraightLine(v, &THour::DryBulb, 499, v[499].DryBulb + 11, 504); },
         ElDryBulb, CkInterpolation, 5},
        // A lone 42.0 degC at 18 h with lines drawn to it from 12 h (+3.3 K/h)
        // and on to 24 h (-1.3 K/h): both neighbours change gently.
        {"a bad hot hour between two drawn lines",
         [](auto& v) {
             StraightLine(v, &THour::DryBulb, 497, 42.0, 491);
             StraightLine(v, &THour::DryBulb, 497, 42.0, 503);
         },
         ElDryBulb, CkInterpolation, 11},
        {"a bad dry dew point filled back in a straight line",
         [](auto& v) { StraightLine(v, &THour::DewPoint, 306, 12.0, 317); }, ElDewPoint,
         CkInterpolation, 11},
        // 01 h to 24 h of one date at the usual value: a lost day filled in.
        {"a calendar day filled with one value",
         [](auto& v) {
             for (int k = 120; k < 144; ++k)
                 v[static_cast<std::size_t>(k)].DryBulb = 27.0;
         },
         ElDryBulb, CkPersistence, 24},
        // Wind drawn up over twelve hours from a calm to 26.7 m/s at dawn,
        // then back at once to a breeze.
        {"wind drawn up in a straight line to a bad value",
         [](auto& v) {
             v[396].WindSpeed = 1.0;
             StraightLine(v, &THour::WindSpeed, 408, 26.7, 396);
         },
         ElWindSpeed, CkInterpolation, 12},
        {"a dew point held for two days",
         [](auto& v) {
             for (int k = 240; k < 288; ++k)
                 v[static_cast<std::size_t>(k)].DewPoint = 22.0;
         },
         ElDewPoint, CkPersistence, 48},
        // A night's thirteen hours (longer than an excursion) of a dew point
        // 3 K above the dry bulb.
        {"dew point 3 K above the dry bulb",
         [](auto& v) {
             for (int k = 211; k < 224; ++k)
                 v[static_cast<std::size_t>(k)].DewPoint = v[static_cast<std::size_t>(k)].DryBulb + 3;
         },
         ElDewPoint, CkConsistency, 13},
        // 35 hours between -8 and 9 degC in a tropical May.
        {"cold spell in the tropics",
         [](auto& v) {
             for (int k = 0; k < 35; ++k)
                 v[static_cast<std::size_t>(120 + k)].DryBulb = 9 - 17 * Bump(k, 0, 35);
         },
         ElDryBulb, CkOutlier, 35},
        // An afternoon's dew point rising smoothly to 33 where it is 22
        // (11 K up) and falling back: 24, 26.5, 29, 31.5, 33, 31.5, 29, 26.5,
        // 24; the five hours beyond 5 K go.
        {"humid air far above the month's",
         [](auto& v) {
             const double dp[] = {24, 26.5, 29, 31.5, 33, 31.5, 29, 26.5, 24};
             for (int k = 0; k < 9; ++k)
                 v[static_cast<std::size_t>(108 + k)].DewPoint = dp[k];
         },
         ElDewPoint, CkOutlier, 5},
        // Gap filling across bad wind values: 5, 20, 35 ... 65 ... 20, 5.
        {"wind ramp through bad values",
         [](auto& v) {
             const double ramp[] = {20, 35, 50, 65, 65, 65, 65, 50, 35, 20};
             for (int k = 0; k < 10; ++k)
                 v[static_cast<std::size_t>(400 + k)].WindSpeed = ramp[k];
         },
         ElWindSpeed, CkOutlier, 10},
        // A sensor that reads wet: the afternoon's dew point 5.5 K up for
        // two hours and back, the dry bulb going on as before.
        {"dew point up 5.5 K for two hours and back",
         [](auto& v) { v[110].DewPoint += 5.5, v[111].DewPoint += 5.5; }, ElDewPoint,
         CkExcursion, 2},
        // The same for a whole afternoon: six hours 6 K up, leaving and
        // coming back within an hour.
        {"a wet afternoon that leaves and comes back at once",
         [](auto& v) {
             for (int k = 108; k < 114; ++k)
                 v[static_cast<std::size_t>(k)].DewPoint += 6;
         },
         ElDewPoint, CkExcursion, 6},
        // One hour 7.5 K hotter than both neighbours, the air no drier.
        {"a lone hot hour", [](auto& v) { v[110].DryBulb += 7.5; }, ElDryBulb, CkExcursion, 1},
        // A humid coast's dew point held near 0 degC for a day and a half,
        // the dry bulb as usual.
        {"dew point near 0 on a humid coast",
         [](auto& v) {
             for (int k = 300; k < 336; ++k)
                 v[static_cast<std::size_t>(k)].DewPoint = 0.1 * (k % 3);
         },
         ElDewPoint, CkDryAir, 36},
    };
    for (const Case& c : cases) {
        std::vector<THour> hours = Tropical();
        c.damage(hours);
        const TScreenReport r = ScreenHours(hours);
        EXPECT_EQ(DroppedBy(r, c.element, c.check), c.dropped) << c.what;
        EXPECT_EQ(r.DroppedTotal(c.element), c.dropped) << c.what;
        for (TElement other : {ElDryBulb, ElDewPoint, ElWindSpeed, ElWindDir})
            if (other != c.element) {
                EXPECT_EQ(r.DroppedTotal(other), 0u) << c.what;
            }
    }
}

TEST(Screening, RealExtremesPass) {
    struct Case {
        const char* what;
        std::function<std::vector<THour>()> make;
    } cases[] = {
        {"an undamaged tropical month", Tropical},
        // -5 degC falling smoothly over two days to about -35 and back.
        {"a cold outbreak on a continental station",
         [] {
             auto v = Continental();
             for (int i = 0; i < 31 * 24; ++i)
                 Shift(v[static_cast<std::size_t>(i)], -25 * Bump(i, 300, 120));
             return v;
         }},
        // Five days rising to 14 K above the usual afternoons and falling.
        {"a heat wave",
         [] {
             auto v = Month(7, [](int i, THour& h) {
                 h.DryBulb = 24 + 3 * std::sin(2 * Pi * i / 144.0) + Diurnal(i, 6) + Noise(i) +
                             14 * Bump(i, 200, 120);
                 h.DewPoint = 14 + Noise(i + 3);
                 h.WindSpeed = 3 + Noise(i);
             });
             return v;
         }},
        // A summit: 20 m/s +-8 with a storm to 43.7 m/s.
        {"mountain-top winds",
         [] {
             return Month(1, [](int i, THour& h) {
                 h.DryBulb = -15 + Diurnal(i, 2) + Noise(i);
                 h.DewPoint = h.DryBulb - 2;
                 h.WindSpeed =
                     20 + 8 * std::sin(2 * Pi * i / 100.0) + Noise(i) + 16 * Bump(i, 480, 24);
             });
         }},
        // A typhoon at a station of light winds: 5 m/s rising over a day to
        // 40, the eye's lull of 12 m/s, and down again.
        {"a typhoon",
         [] {
             auto v = Tropical();
             for (int i = 0; i < 31 * 24; ++i)
                 v[static_cast<std::size_t>(i)].WindSpeed += 35 * Bump(i, 300, 48);
             v[324].WindSpeed = 12;
             return v;
         }},
        // Offshore desert wind at a coast: the dew point falls smoothly from
        // 14 to -13 degC and recovers while the air warms by 8 K.
        {"dry air sweeping in",
         [] {
             return Month(10, [](int i, THour& h) {
                 h.DryBulb = 19 + Diurnal(i, 4) + Noise(i) + 8 * Bump(i, 300, 36);
                 h.DewPoint = 14 + Noise(i + 2) - 27 * Bump(i, 300, 36);
                 h.WindSpeed = 3 + Noise(i);
             });
         }},
        {"a long calm", [] {
             auto v = Tropical();
             for (int i = 100; i < 160; ++i)
                 v[static_cast<std::size_t>(i)].WindSpeed = 0;
             return v;
         }},
        {"a cold front that stays", [] {
             auto v = Continental();
             for (int i = 400; i < 31 * 24; ++i)
                 Shift(v[static_cast<std::size_t>(i)], -12);
             return v;
         }},
        // A squall: 10 K down in three straight hours, then a ragged
        // recovery over half a day.
        {"a sharp front and a noisy recovery",
         [] {
             auto v = Tropical();
             const double before = v[300].DryBulb;
             StraightLine(v, &THour::DryBulb, 303, v[303].DryBulb - 10, 300);
             for (int k = 1; k <= 12; ++k)
                 v[static_cast<std::size_t>(303 + k)].DryBulb =
                     Round1(v[static_cast<std::size_t>(303 + k)].DryBulb - 10 * (12 - k) / 12.0 +
                            0.8 * std::sin(k * 2.3));
             // The air mass's humidity changes with it.
             for (int k = 301; k <= 315; ++k) {
                 THour& h = v[static_cast<std::size_t>(k)];
                 h.DewPoint = std::min(h.DewPoint, h.DryBulb - (before - 22));
             }
             return v;
         }},
        // Five days rising smoothly by 14 K and falling, with a weak daily
        // cycle and in tenths: near-straight for hours, never all the way.
        {"a smooth heat wave in tenths",
         [] {
             return Month(8, [](int i, THour& h) {
                 h.DryBulb = Round1(26 + Diurnal(i, 2) + 14 * Bump(i, 200, 120));
                 h.DewPoint = Round1(18 + Noise(i));
                 h.WindSpeed = 3 + Noise(i);
             });
         }},
        // Observations every third hour, the hours between filled in straight
        // lines (as many source files are), through the squall above.
        {"three-hourly values filled in straight lines",
         [] {
             auto v = Tropical();
             for (int i = 300; i < 304; ++i)
                 Shift(v[static_cast<std::size_t>(i)], -10);
             for (int i = 0; i + 3 < 31 * 24; i += 3)
                 StraightLine(v, &THour::DryBulb, i + 3, v[static_cast<std::size_t>(i + 3)].DryBulb,
                              i);
             return v;
         }},
        // A clear, dry night: the air cools in even steps of 1.5 K/h (values
        // in whole degrees Fahrenheit look like this) to 10 K below the usual
        // and warms again slowly after dawn.
        {"a frost night cooling in even steps",
         [] {
             auto v = Tropical();
             const int dawn = 24 * 10 + 5;
             StraightLine(v, &THour::DryBulb, dawn, v[dawn - 9].DryBulb - 13.5, dawn - 9);
             for (int k = 1; k <= 6; ++k)
                 v[static_cast<std::size_t>(dawn + k)].DryBulb =
                     v[dawn].DryBulb + Round1(0.1 * k * k - 0.2 * k);
             for (int k = dawn - 9; k <= dawn + 6; ++k) {
                 THour& h = v[static_cast<std::size_t>(k)];
                 h.DewPoint = std::min(h.DewPoint, h.DryBulb - 2);
             }
             return v;
         }},
        // Fog: thirty hours, from 05 h, held at a whole degree close to the
        // usual values.
        {"a day held at a whole degree", [] {
             auto v = Tropical();
             for (int i = 100; i < 130; ++i)
                 v[static_cast<std::size_t>(i)].DryBulb = 26.0;
             return v;
         }},
        {"dew point just above the dry bulb (rounding)",
         [] {
             auto v = Tropical();
             v[50].DewPoint = v[50].DryBulb + 0.8;
             return v;
         }},
        // The sea breeze sets in at 12 h: the dew point 5 K up at once, the
        // air 1 K cooler, for the afternoon; it fades over the evening.
        {"a sea breeze",
         [] {
             auto v = Tropical();
             for (int k = 0; k < 12; ++k) {
                 THour& h = v[static_cast<std::size_t>(24 * 5 + 11 + k)];
                 const double fade = k < 8 ? 1 : (12 - k) / 5.0;
                 h.DewPoint += 5 * fade;
                 h.DryBulb -= 1 * fade;
             }
             return v;
         }},
        // Moister air arrives at once and stays (saturated at night).
        {"moist air that stays",
         [] {
             auto v = Tropical();
             for (int i = 400; i < 31 * 24; ++i) {
                 THour& h = v[static_cast<std::size_t>(i)];
                 h.DewPoint = std::min(h.DewPoint + 5, h.DryBulb);
             }
             return v;
         }},
        // A chinook: ten hours 15 K warmer and 15 K drier, with a strong
        // wind, arriving and leaving within an hour.
        {"a chinook",
         [] {
             auto v = Continental();
             for (int i = 300; i < 310; ++i) {
                 THour& h = v[static_cast<std::size_t>(i)];
                 h.DryBulb += 15;
                 h.DewPoint -= 15;
                 h.WindSpeed += 10;
             }
             return v;
         }},
        // A week of harmattan in the Sahel: the dew point falls smoothly
        // from 14 to -4 degC and recovers.
        {"a harmattan week",
         [] {
             return Month(1, [](int i, THour& h) {
                 h.DryBulb = 27 + Diurnal(i, 8) + Noise(i);
                 h.DewPoint = 14 + Noise(i + 4) - 18 * Bump(i, 240, 168);
                 h.WindSpeed = 3 + Noise(i + 7);
             });
         }},
        // A gust of hot dry air: one hour 7 K warmer, the dew point 3 K down.
        {"a hot dry gust",
         [] {
             auto v = Tropical();
             v[110].DryBulb += 7;
             v[110].DewPoint -= 3;
             return v;
         }},
    };
    for (const Case& c : cases) {
        std::vector<THour> hours = c.make();
        const std::vector<THour> before = hours;
        const TScreenReport r = ScreenHours(hours);
        for (TElement e : {ElDryBulb, ElDewPoint, ElWindSpeed, ElWindDir})
            EXPECT_EQ(r.DroppedTotal(e), 0u) << c.what << ": " << ElementNames[e];
        EXPECT_EQ(hours.size(), before.size());
    }
}

TEST(Screening, DroppedValuesBecomeNaNAndTheReportCountsThem) {
    std::vector<THour> hours = Tropical();
    hours[10].DryBulb = NaN; // missing in the file: neither present nor dropped
    hours[300].DryBulb = -30.3;
    const TScreenReport r = ScreenHours(hours);
    EXPECT_TRUE(std::isnan(hours[300].DryBulb));
    EXPECT_FALSE(std::isnan(hours[300].DewPoint)); // the hour's other values stay
    EXPECT_EQ(r.Hours, 744u);
    EXPECT_EQ(r.Present[ElDryBulb], 743u);
    EXPECT_EQ(r.Usable(ElDryBulb), 742u);
    EXPECT_EQ(r.MonthUsable[ElDryBulb][5], 742u);
    EXPECT_EQ(r.MonthHours[5], 744u);
}

TEST(Screening, StationThreshold) {
    TScreenReport r;
    r.Hours = 1200;
    for (auto& p : r.Present)
        p = 1200;
    for (std::size_t m = 1; m <= 12; ++m) {
        r.MonthHours[m] = 100;
        for (auto& u : r.MonthUsable)
            u[m] = 100;
    }
    EXPECT_EQ(LeftOutReason(r), "");
    TScreenReport few = r;
    few.Dropped[ElDewPoint][CkPersistence] = 121; // 89.9 % left
    EXPECT_EQ(LeftOutReason(few), "only 89.9 % of the hours keep a dew point");
    TScreenReport month = r;
    month.MonthUsable[ElDryBulb][3] = 74;
    EXPECT_EQ(LeftOutReason(month), "only 74.0 % of the hours of month 3 keep a dry bulb");
    TScreenReport gap = r;
    gap.MonthHours[12] = 0;
    EXPECT_EQ(LeftOutReason(gap), "no hours in month 12");
    // Wind is not held to the threshold: its values go missing instead.
    TScreenReport calm = r;
    calm.Dropped[ElWindSpeed][CkPersistence] = 1200;
    EXPECT_EQ(LeftOutReason(calm), "");
}

namespace {

// Values of hours [from, from + n) set one by one.
void Set(std::vector<THour>& v, double THour::*member, int from,
         std::initializer_list<double> values) {
    for (double x : values)
        v[static_cast<std::size_t>(from++)].*member = x;
}

} // namespace

// A gap filled by a straight line to a value that the next hour leaves at
// once, back to where the line began: the line's hours after its first go;
// a real cooling that goes on from where it got to stays.
TEST(Screening, FilledRampLeftAtOnce) {
    // Midnight -5.0 degC, then equal steps of -2.0 K to -17.0 at noon and
    // -4.1 at 13 h.
    auto ramp = [](bool leftAtOnce) {
        auto v = Continental();
        const int start = 24 * 20 + 5; // day 21, 06 h
        for (int k = 0; k <= 6; ++k) {
            THour& h = v[static_cast<std::size_t>(start + k)];
            h.DryBulb = -5.0 - 2.0 * k;
            h.DewPoint = h.DryBulb - 3 - 0.4 * (k % 2);
        }
        for (int k = 7; k < 24; ++k) {
            THour& h = v[static_cast<std::size_t>(start + k)];
            h.DryBulb = leftAtOnce ? -4.1 + 0.3 * std::sin(k) : -17.0 + 0.2 * k + 0.3 * std::sin(k);
            h.DewPoint = h.DryBulb - 3;
        }
        return v;
    };
    std::vector<THour> filled = ramp(true), cooling = ramp(false);
    const TScreenReport r = ScreenHours(filled);
    EXPECT_EQ(DroppedBy(r, ElDryBulb, CkRamp), 6u);
    EXPECT_FALSE(std::isnan(filled[24 * 20 + 5].DryBulb)); // the line's first hour stays
    EXPECT_TRUE(std::isnan(filled[24 * 20 + 11].DryBulb));
    EXPECT_EQ(ScreenHours(cooling).DroppedTotal(ElDryBulb), 0u);

    // A saturated 29 degC at 04 h in a night of 25 and 22, reached by
    // straight lines of both elements from 23 h and left at once.
    std::vector<THour> night = Tropical();
    const int at = 24 * 4 + 3;
    StraightLine(night, &THour::DryBulb, at, 29.0, at - 5);
    StraightLine(night, &THour::DewPoint, at, 29.0, at - 5);
    const TScreenReport n = ScreenHours(night);
    EXPECT_EQ(DroppedBy(n, ElDewPoint, CkRamp), 5u);
    EXPECT_TRUE(std::isnan(night[at].DewPoint));
}

// A station's floor for the dew point follows its humidity: a run far
// below it on a humid coast goes, the same drop on a dry station stays.
TEST(Screening, DryAirFloorFollowsTheStationsHumidity) {
    auto year = [](double dewPoint, double swing) {
        std::vector<THour> v;
        for (int m = 1; m <= 12; ++m) {
            auto month = Month(m, [&](int i, THour& h) {
                h.DryBulb = 26 + Diurnal(i, 3) + Noise(i);
                h.DewPoint = dewPoint + swing * std::sin(2 * Pi * (m - 1 + i / 744.0) / 12) +
                             Noise(i + 5);
                h.WindSpeed = 5 + Noise(i + 9);
            });
            v.insert(v.end(), month.begin(), month.end());
        }
        return v;
    };
    // Two weeks of April near -9 degC with the dry bulb as usual.
    auto broken = [](std::vector<THour> v) {
        for (int k = 0; k < 339; ++k)
            v[static_cast<std::size_t>(3 * 744 + 120 + k)].DewPoint = -9 + Noise(k) * 3;
        return v;
    };
    std::vector<THour> coast = broken(year(19, 2)), desert = broken(year(2, 12));
    EXPECT_EQ(DroppedBy(ScreenHours(coast), ElDewPoint, CkDryAir), 339u);
    EXPECT_EQ(ScreenHours(desert).DroppedTotal(ElDewPoint), 0u);
}

// A dry-bulb extreme that a gap filler joined to the ordinary hours stays
// when the hours beyond it or the other elements show the event real; the
// same shape without them goes.
TEST(Screening, CorroborationKeepsRealExtremes) {
    struct Case {
        const char* what;
        std::function<std::vector<THour>(bool real)> make;
        int extreme; // the hour of the extreme
    } cases[] = {
        // A line from 09 h to 39.5 degC at 15 h; then 34.7, 34.4, 34.3 for
        // three hours (real), or straight back to the afternoon's 25.
        {"a peak that stays hot after it",
         [](bool real) {
             auto v = Month(1, [](int i, THour& h) {
                 h.DryBulb = Round1(24 + Diurnal(i, 4) + Noise(i));
                 h.DewPoint = Round1(18 + Noise(i + 3));
                 h.WindSpeed = 4 + Noise(i + 6);
             });
             const int peak = 24 * 10 + 14;
             StraightLine(v, &THour::DryBulb, peak, 39.5, peak - 6);
             if (real) Set(v, &THour::DryBulb, peak + 1, {34.7, 34.4, 34.3, 31.2, 30.3});
             return v;
         },
         24 * 10 + 14},
        // Lines drawn from 09 h up to 30.6 degC at noon and down to 17 h,
        // where a hot dry north-westerly blows: the dew point 4.5 K below
        // the usual and the wind 8 m/s above (real), or neither.
        {"a hot dry wind at the end of drawn lines",
         [](bool real) {
             auto v = Month(11, [](int i, THour& h) {
                 h.DryBulb = Round1(14 + Diurnal(i, 4) + Noise(i));
                 h.DewPoint = Round1(7 + Noise(i + 3));
                 h.WindSpeed = Round1(4 + Noise(i + 6));
             });
             const int peak = 24 * 9 + 11;
             StraightLine(v, &THour::DryBulb, peak, 30.6, peak - 3);
             StraightLine(v, &THour::DryBulb, peak, 30.6, peak + 5);
             if (real) {
                 for (int k = peak - 3; k <= peak + 8; ++k) {
                     const double at = 1 - std::abs(k - peak) / 10.0;
                     v[static_cast<std::size_t>(k)].DewPoint -= 4.5 * at;
                     v[static_cast<std::size_t>(k)].WindSpeed += 8 * at;
                 }
             }
             return v;
         },
         24 * 9 + 11},
        // The last evening of December: a smooth fall in whole degrees from
        // -5 to -26 degC, the dew point 1 K below (real), or held (the air
        // mass unchanged, as in a broken sensor's cold spell).
        {"a smooth cold fall in whole degrees",
         [](bool real) {
             auto v = Month(12, [](int i, THour& h) {
                 h.DryBulb = -5 + Diurnal(i, 1.5) + Noise(i);
                 h.DewPoint = h.DryBulb - 2;
                 h.WindSpeed = 4 + Noise(i + 6);
             });
             Set(v, &THour::DryBulb, 730,
                 {-6, -7, -9, -10, -12, -13, -15, -16, -18, -19, -21, -22, -24, -26});
             if (real)
                 for (int k = 730; k < 744; ++k)
                     v[static_cast<std::size_t>(k)].DewPoint =
                         v[static_cast<std::size_t>(k)].DryBulb - 1;
             return v;
         },
         743},
    };
    for (const Case& c : cases) {
        std::vector<THour> real = c.make(true), bad = c.make(false);
        const auto at = static_cast<std::size_t>(c.extreme);
        EXPECT_EQ(ScreenHours(real).DroppedTotal(ElDryBulb), 0u) << c.what;
        EXPECT_FALSE(std::isnan(real[at].DryBulb)) << c.what;
        EXPECT_GT(ScreenHours(bad).DroppedTotal(ElDryBulb), 0u) << c.what;
        EXPECT_TRUE(std::isnan(bad[at].DryBulb)) << c.what;
    }
}

// A humid spell that leaves and comes back by a step is judged against the
// month's dew points: 3.8 K up for an afternoon's three hours goes where
// the dew point keeps within a kelvin or so, and stays where it swings by
// 8 K over the days.
TEST(Screening, HumidSpellIsJudgedAgainstTheMonth) {
    auto month = [](double swing) {
        auto v = Month(3, [swing](int i, THour& h) {
            h.DryBulb = 29 + Diurnal(i, 4) + Noise(i);
            h.DewPoint = 16 + swing * std::sin(2 * Pi * i / 144.0) + Noise(i + 5);
            h.WindSpeed = 4 + Noise(i + 9);
        });
        for (int k = 24 * 6 + 12; k < 24 * 6 + 15; ++k)
            v[static_cast<std::size_t>(k)].DewPoint += 3.8;
        return v;
    };
    std::vector<THour> steady = month(0), swinging = month(8);
    const TScreenReport r = ScreenHours(steady);
    EXPECT_EQ(DroppedBy(r, ElDewPoint, CkExcursion), 3u);
    EXPECT_EQ(r.DroppedTotal(ElDewPoint), 3u);
    EXPECT_TRUE(std::isnan(steady[24 * 6 + 13].DewPoint));
    EXPECT_EQ(ScreenHours(swinging).DroppedTotal(ElDewPoint), 0u);
}

// On a humid station a cold spell 13 K below the usual (short of the 18 K
// that makes any spell far out) goes when it begins or ends with a jump,
// as a broken night's values do; the same depth reached and left over
// hours, a cold surge, stays.
TEST(Screening, HumidStationsColdSpellGoesWhenItJumps) {
    auto night = [](bool jumps) {
        auto v = Tropical();
        for (int k = 0; k < 24; ++k) {
            THour& h = v[static_cast<std::size_t>(300 + k)];
            h.DryBulb -= jumps ? (k < 12 ? 13 : 0) : 13 * Bump(k, 0, 24);
            h.DewPoint = std::min(h.DewPoint, h.DryBulb);
        }
        return v;
    };
    std::vector<THour> broken = night(true), surge = night(false);
    const TScreenReport r = ScreenHours(broken);
    EXPECT_EQ(DroppedBy(r, ElDryBulb, CkOutlier), 12u);
    EXPECT_EQ(r.DroppedTotal(ElDryBulb), 12u);
    EXPECT_EQ(ScreenHours(surge).DroppedTotal(ElDryBulb), 0u);
}

// Moist air for an evening, 5 K up for seven hours and back within an hour:
// where the wind turns onshore as it comes and back as it goes, a sea
// breeze, it stays; with the wind unchanged it is a sensor reading wet.
TEST(Screening, LongExcursionStaysWhereTheWindTurns) {
    auto evening = [](bool windTurns) {
        auto v = Month(3, [](int i, THour& h) {
            h.DryBulb = 18 + Diurnal(i, 4) + Noise(i);
            h.DewPoint = 4 + 6 * std::sin(2 * Pi * i / 144.0) + Noise(i + 5);
            h.WindSpeed = 4 + Noise(i + 9);
            h.WindDir = 270;
        });
        for (int k = 24 * 6 + 15; k < 24 * 6 + 22; ++k) {
            v[static_cast<std::size_t>(k)].DewPoint += 5;
            if (windTurns) v[static_cast<std::size_t>(k)].WindDir = 20;
        }
        return v;
    };
    std::vector<THour> breeze = evening(true), wet = evening(false);
    EXPECT_EQ(ScreenHours(breeze).DroppedTotal(ElDewPoint), 0u);
    const TScreenReport r = ScreenHours(wet);
    EXPECT_EQ(DroppedBy(r, ElDewPoint, CkExcursion), 7u);
    EXPECT_EQ(r.DroppedTotal(ElDewPoint), 7u);
}

// One afternoon hour moister and cooler than both neighbours, in a hot dry
// July (excerpts of the public inputs, 13-15 h). Rain that cools the air
// moistens it along a line of constant wet bulb and stays; an hour whose
// wet bulb rises 2 K above both neighbours' is more moisture than any
// cooling gives, and its dew point goes.
TEST(Screening, MoistHourWithCoolingGoesWhereItsWetBulbRises) {
    struct Case {
        const char* what;
        double usualDryBulb, usualDewPoint;
        std::array<double, 6> hours; // dry bulb and dew point, 13 h to 15 h
        std::size_t dropped;
    } cases[] = {
        {"Las Vegas, 19 July 2018: 41.1/13.3, 36.0/21.0, 39.4/15.6",
         33,
         14,
         {41.1, 13.3, 36.0, 21.0, 39.4, 15.6},
         1},
        {"Albuquerque, 30 June: 35.0/4.4, 26.7/13.3, 30.6/6.1",
         28,
         6,
         {35.0, 4.4, 26.7, 13.3, 30.6, 6.1},
         0},
    };
    for (const Case& c : cases) {
        auto v = Month(7, [&](int i, THour& h) {
            h.DryBulb = Round1(c.usualDryBulb + Diurnal(i, 8) + Noise(i));
            h.DewPoint = Round1(c.usualDewPoint + Noise(i + 3));
            h.WindSpeed = 4 + Noise(i + 6);
        });
        const int first = 24 * 10 + 12; // 13 h
        for (int k = 0; k < 3; ++k) {
            v[static_cast<std::size_t>(first + k)].DryBulb = c.hours[2 * k];
            v[static_cast<std::size_t>(first + k)].DewPoint = c.hours[2 * k + 1];
        }
        const TScreenReport r = ScreenHours(v);
        EXPECT_EQ(DroppedBy(r, ElDewPoint, CkExcursion), c.dropped) << c.what;
        EXPECT_EQ(r.DroppedTotal(ElDewPoint), c.dropped) << c.what;
        EXPECT_EQ(std::isnan(v[static_cast<std::size_t>(first + 1)].DewPoint), c.dropped > 0)
            << c.what;
        EXPECT_EQ(r.DroppedTotal(ElDryBulb), 0u) << c.what;
    }
}

// A humid station's broken night (Charlotte Amalie, 6-8 May, from 22 h):
// 26.1 degC, then 17.7, a step of 8.4 K, on the way down to 9.0 and values
// near 0 for a day and a half, then back to 27.8 at once. The 17.7 leads
// into the bad spell and goes with it; no dew point near 0 is left. A deep
// cold spell reached and left smoothly keeps the hours that lead into it.
TEST(Screening, BrokenNightTakesTheHourThatLeadsIntoIt) {
    const double night[][2] = {
        {26.1, 22.8},  {17.7, 17.0}, {9.0, 9.0},   {8.0, 5.7},   {8.0, 0.0},   {7.0, -0.1},
        {8.0, -0.2},   {7.0, -0.3},  {6.0, -0.3},  {0.0, 0.0},   {24.0, 0.0},  {-1.0, -1.0},
        {-1.0, -12.7}, {-0.7, -5.4}, {-1.0, -1.0}, {-2.0, -2.0}, {-1.7, -1.7}, {25.0, 11.0},
        {3.0, 3.0},    {-1.0, -1.0}, {-2.0, -2.0}, {-1.0, -1.0}, {-1.7, -1.7}, {-1.0, -1.0},
        {-2.0, -2.0},  {-2.0, -2.0}, {-2.0, -2.0}, {-3.0, -3.0}, {-2.2, -2.2}, {-2.0, -2.0},
        {-2.0, -2.0},  {-3.0, -3.0}, {-4.0, -4.0}, {-6.0, -6.0}, {26.8, 23.8}, {26.4, 22.8},
        {-8.0, -8.0},  {4.3, 4.3},   {16.1, 16.1}, {27.8, 23.3}};
    const int from = 24 * 5 + 21; // 6 May, 22 h
    auto broken = Tropical();
    for (std::size_t k = 0; k < std::size(night); ++k) {
        broken[from + k].DryBulb = night[k][0];
        broken[from + k].DewPoint = night[k][1];
    }
    ScreenHours(broken);
    EXPECT_FALSE(std::isnan(broken[from].DryBulb));
    EXPECT_TRUE(std::isnan(broken[from + 1].DryBulb)) << "17.7 degC";
    EXPECT_FALSE(std::isnan(broken[from + std::size(night) - 1].DryBulb));
    for (std::size_t k = 0; k < std::size(night); ++k)
        if (night[k][1] < 5) {
            EXPECT_TRUE(std::isnan(broken[from + k].DewPoint)) << k;
        }

    // 22 K down and back over a day: the hours beyond 18 K go, those that
    // lead into them (more than 6 K below) stay.
    auto smooth = Tropical();
    for (int i = 300; i < 324; ++i)
        Shift(smooth[static_cast<std::size_t>(i)], -22 * Bump(i, 300, 24));
    ScreenHours(smooth);
    EXPECT_TRUE(std::isnan(smooth[312].DryBulb));
    EXPECT_FALSE(std::isnan(smooth[302].DryBulb));
    EXPECT_FALSE(std::isnan(smooth[321].DryBulb));
}

// The same station's other broken night (Charlotte Amalie, 21 July 20 h to
// 23 July 11 h, in a July of its kind): whole degrees, saturated, 19.0 for
// six hours, then a day of jumps with the dew point falling to 0 at dusk
// and the night that drops as a broken spell. The first night goes with
// the second across the disturbed day; behind an ordinary day the same
// cold night is real and stays.
TEST(Screening, BrokenNightTakesTheNightBeforeAcrossADisturbedDay) {
    const double hours[][2] = {
        {22.8, 22.8}, {22.2, 22.2}, {22.0, 22.0}, {20.0, 20.0}, {21.0, 21.0}, {19.0, 19.0},
        {19.0, 19.0}, {19.0, 19.0}, {19.0, 19.0}, {19.0, 19.0}, {19.0, 19.0}, {20.0, 20.0},
        {28.0, 23.8}, {22.8, 22.8}, {23.0, 23.0}, {30.4, 23.4}, {30.1, 24.4}, {26.1, 24.4},
        {31.1, 24.0}, {30.7, 23.9}, {26.7, 25.0}, {22.0, 18.7}, {22.0, 12.4}, {29.0, 6.3},
        {28.0, 0.0},  {27.0, 0.1},  {20.0, 0.1},  {19.0, 0.1},  {19.0, 0.2},  {19.0, 0.1},
        {19.0, 0.0},  {17.0, -0.1}, {17.0, -0.1}, {16.0, -0.2}, {17.0, -0.2}, {16.0, 0.0},
        {17.0, 0.0},  {17.0, 8.3},  {14.0, 14.0}, {27.8, 25.0}};
    const int from = 24 * 10 + 19;   // 11 July, 20 h
    const int night = from + 5;      // 19.0 from 01 h to 06 h
    const int day = from + 12;       // 08 h to 21 h: the day between
    const int secondNight = from + 26;
    for (bool disturbedDay : {true, false}) {
        auto v = Month(7, [](int i, THour& h) {
            h.DryBulb = 28.5 + Diurnal(i, 2) + Noise(i);
            h.DewPoint = 23 + Noise(i + 5);
            h.WindSpeed = 5 + Noise(i + 9);
            h.WindDir = 90;
        });
        for (int k = 0; k < static_cast<int>(std::size(hours)); ++k) {
            if (!disturbedDay && k >= day - from && k < secondNight - from) continue;
            v[static_cast<std::size_t>(from + k)].DryBulb = hours[k][0];
            v[static_cast<std::size_t>(from + k)].DewPoint = hours[k][1];
        }
        ScreenHours(v);
        for (int k = night; k < night + 6; ++k)
            EXPECT_EQ(std::isnan(v[static_cast<std::size_t>(k)].DryBulb), disturbedDay)
                << (disturbedDay ? "disturbed" : "ordinary") << " day, hour " << k - from;
        EXPECT_TRUE(std::isnan(v[static_cast<std::size_t>(secondNight + 12)].DryBulb));
        EXPECT_FALSE(std::isnan(v[static_cast<std::size_t>(from)].DryBulb));
        EXPECT_FALSE(std::isnan(v[static_cast<std::size_t>(from + std::size(hours) - 1)].DryBulb));
    }
}
