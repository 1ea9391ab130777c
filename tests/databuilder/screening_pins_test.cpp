// The thresholds of the screening, each pinned from both sides where it
// matters: a made-up month is damaged just past a threshold (the value goes,
// under the test that owns the threshold) and just short of it (the value
// stays).
#include "screening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace aerolune::design;

namespace {

constexpr double Pi = 3.14159265358979323846;

// A small deterministic wobble, so that no value repeats for long.
double Noise(int i) {
    return 0.3 * std::sin(i * 1.7) + 0.2 * std::sin(i * 0.37);
}

double Diurnal(int i, double amplitude) {
    return amplitude * std::sin(2 * Pi * (i % 24 - 9) / 24.0);
}

// A smooth bump over [start, start + hours): 0 at both ends, 1 at the middle.
double Bump(int i, int start, int hours) {
    if (i < start || i >= start + hours) return 0;
    return std::sin(Pi * (i - start + 0.5) / hours);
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

// A tropical May: 27 degC +-3 over the day, dew point 22, trade wind 5 m/s.
// The month-and-hour spread of its dry bulb is the least one, 1 K.
double TropicalDryBulb(int i) {
    return 27 + Diurnal(i, 3) + Noise(i);
}
std::vector<THour> Tropical() {
    return Month(5, [](int i, THour& h) {
        h.DryBulb = TropicalDryBulb(i);
        h.DewPoint = 22 + Noise(i + 5);
        h.WindSpeed = 5 + Noise(i + 9);
        h.WindDir = 90;
    });
}

// A changeable month: 15 degC, each day shifted by its own amount, evenly
// spread over +-3.75 K, so that the spread at each hour is about 3 K.
double ChangeableDryBulb(int i) {
    return 15 + Diurnal(i, 4) + Noise(i);
}
std::vector<THour> Changeable() {
    return Month(4, [](int i, THour& h) {
        const int day = i / 24;
        h.DryBulb = ChangeableDryBulb(i) + 0.25 * ((day * 7) % 31 - 15);
        h.DewPoint = h.DryBulb - 6;
        h.WindSpeed = 4 + Noise(i);
        h.WindDir = 200;
    });
}

// A desert May: 26 degC +-13 over the day (4 h 13 degC, 16 h 39 degC).
double DesertDryBulb(int i) {
    return 26 + Diurnal(i, 13) + Noise(i);
}
std::vector<THour> Desert() {
    return Month(5, [](int i, THour& h) {
        h.DryBulb = DesertDryBulb(i);
        h.DewPoint = 2 + Noise(i + 4);
        h.WindSpeed = 3 + Noise(i + 2);
        h.WindDir = 0;
    });
}

// A January at -5 degC and a July at 25 degC (+-4 over the day).
double JulyDryBulb(int i) {
    return 25 + Diurnal(i, 4) + Noise(i);
}
std::vector<THour> TwoSeasons() {
    auto v = Month(1, [](int i, THour& h) {
        h.DryBulb = -5 + Diurnal(i, 4) + Noise(i);
        h.DewPoint = h.DryBulb - 4;
        h.WindSpeed = 4 + Noise(i);
    });
    const auto july = Month(7, [](int i, THour& h) {
        h.DryBulb = JulyDryBulb(i);
        h.DewPoint = 15 + Noise(i + 3);
        h.WindSpeed = 3 + Noise(i);
    });
    v.insert(v.end(), july.begin(), july.end());
    return v;
}

// A July whose dew point swings by +-4 K over six days, read to a tenth as
// in a file (the humid-spell test finds nothing far out in it). At hour 72
// it is 15.0.
std::vector<THour> SwingingDewPoint() {
    return Month(7, [](int i, THour& h) {
        h.DryBulb = std::round(10 * JulyDryBulb(i)) / 10;
        h.DewPoint = std::round(10 * (15 + 4 * std::sin(2 * Pi * i / 144.0))) / 10;
        h.WindSpeed = 3 + Noise(i);
    });
}

// Hours [start, start + hours) of the dry bulb set to usual(i) minus a
// smooth bump of depth below the month's usual value; the dew point no
// higher than the dry bulb.
void ColdSpell(std::vector<THour>& v, std::size_t first, int start, int hours, double depth,
               const std::function<double(int)>& usual) {
    for (int i = start; i < start + hours; ++i) {
        THour& h = v[first + static_cast<std::size_t>(i)];
        h.DryBulb = usual(i) - depth * Bump(i, start, hours);
        h.DewPoint = std::min(h.DewPoint, h.DryBulb);
    }
}

} // namespace

TEST(ScreeningThresholds, JustPastAThresholdGoesJustShortOfItStays) {
    struct Case {
        const char* what;
        std::function<std::vector<THour>()> make;
        TElement element;
        TCheck check;
        std::size_t dropped; // 0: nothing of any element is dropped
        // Dew points that followed a dropped dry bulb below the dry-air
        // floor go with it.
        std::size_t dewPointsBelowFloor = 0;
    } cases[] = {
        {"a one-hour dry-bulb spike of 12 K",
         [] {
             auto v = Tropical();
             v[300].DryBulb += 12;
             return v;
         },
         ElDryBulb, CkSpike, 1},
        {"a one-hour dry-bulb spike of 9 K",
         [] {
             // The dew point falls with it, so the excursion test sees a
             // corroborated hot gust and only the spike step decides.
             auto v = Tropical();
             v[300].DryBulb += 9;
             v[300].DewPoint -= 3;
             return v;
         },
         ElDryBulb, CkSpike, 0},
        // From 11 h: no run of whole calendar days, and the usual value.
        {"a dew point held 50 hours from 11 h",
         [] {
             auto v = Tropical();
             for (std::size_t i = 250; i < 300; ++i)
                 v[i].DewPoint = 22.0;
             return v;
         },
         ElDewPoint, CkPersistence, 50},
        {"a dew point held 47 hours from 11 h",
         [] {
             auto v = Tropical();
             for (std::size_t i = 250; i < 297; ++i)
                 v[i].DewPoint = 22.0;
             return v;
         },
         ElDewPoint, CkPersistence, 0},
        // The least departure of a dry bulb, 18 K: at a spread of 1 K the
        // nine spreads do not decide. Over 20 hours the spell falls faster
        // than a smooth cold front (steps above 2 K), so no air mass
        // corroborates it; the 14 hours more than half of it below go.
        {"a 20-hour spell 22 K below the usual",
         [] {
             auto v = Tropical();
             ColdSpell(v, 0, 120, 20, 22, TropicalDryBulb);
             return v;
         },
         ElDryBulb, CkOutlier, 14, 5},
        {"a 20-hour spell 16 K below the usual",
         [] {
             auto v = Tropical();
             ColdSpell(v, 0, 120, 20, 16, TropicalDryBulb);
             return v;
         },
         ElDryBulb, CkOutlier, 0},
        // Nine spreads of about 2.8 K (25 K) decide here: beyond the least
        // departure is not enough.
        {"a changeable month: a spell 29 K below the usual",
         [] {
             auto v = Changeable();
             ColdSpell(v, 0, 300, 35, 29, ChangeableDryBulb);
             return v;
         },
         ElDryBulb, CkOutlier, 25, 7},
        {"a changeable month: a spell 21 K below the usual",
         [] {
             auto v = Changeable();
             ColdSpell(v, 0, 300, 35, 21, ChangeableDryBulb);
             return v;
         },
         ElDryBulb, CkOutlier, 0},
        // An hour's dew point 4.0 K above both neighbours, in tenths (18.9
        // against 14.9: a hair under 4 in binary), the dry bulb as before.
        {"a dew point 4.0 K up for an hour",
         [] {
             auto v = SwingingDewPoint();
             v[71].DewPoint = v[73].DewPoint = 14.9;
             v[72].DewPoint = 18.9;
             return v;
         },
         ElDewPoint, CkExcursion, 1},
        {"a dew point 3.9 K up for an hour",
         [] {
             auto v = SwingingDewPoint();
             v[71].DewPoint = v[73].DewPoint = 14.9;
             v[72].DewPoint = 18.8;
             return v;
         },
         ElDewPoint, CkExcursion, 0},
        {"a dew point 1.5 K above the dry bulb",
         [] {
             // Half a day of it: longer than any excursion the dew point's
             // own tests look for, so the consistency test decides.
             auto v = Tropical();
             for (std::size_t i = 200; i < 213; ++i)
                 v[i].DewPoint = v[i].DryBulb + 1.5;
             return v;
         },
         ElDewPoint, CkConsistency, 13},
    };
    for (const Case& c : cases) {
        std::vector<THour> hours = c.make();
        const TScreenReport r = ScreenHours(hours);
        EXPECT_EQ(r.Dropped[c.element][c.check], c.dropped) << c.what;
        EXPECT_EQ(r.Dropped[ElDewPoint][CkDryAir], c.dewPointsBelowFloor) << c.what;
        for (TElement e : {ElDryBulb, ElDewPoint, ElWindSpeed, ElWindDir})
            EXPECT_EQ(r.DroppedTotal(e), e == c.element    ? c.dropped
                                         : e == ElDewPoint ? c.dewPointsBelowFloor
                                                           : 0u)
                << c.what << ": " << ElementNames[e];
    }
}

// The usual value and spread an hour is held against are those of its month
// at its hour of the day, with the hours either side.
TEST(ScreeningThresholds, TheUsualValueIsThatOfTheMonthAtTheHourOfTheDay) {
    struct Case {
        const char* what;
        std::function<std::vector<THour>()> make;
        std::size_t dropped;
    } cases[] = {
        // Against both months together it would lie well inside.
        {"a July spell at January's temperatures",
         [] {
             auto v = TwoSeasons();
             ColdSpell(v, 744, 300, 35, 25, JulyDryBulb);
             return v;
         },
         27},
        // Against the whole day it would lie inside.
        {"a desert night as warm as the afternoon",
         [] {
             auto v = Desert();
             ColdSpell(v, 0, 24 * 10 + 19, 12, -24, DesertDryBulb);
             return v;
         },
         7},
        // The hours either side make the spread of a steep morning warming
        // about 4 K: 19 K below is far less than nine spreads, and the hour
        // alone would have a spread of 1 K.
        {"a desert morning 19 K cooler while it warms fastest",
         [] {
             auto v = Desert();
             ColdSpell(v, 0, 24 * 10 + 7, 6, 19, DesertDryBulb);
             return v;
         },
         0},
    };
    for (const Case& c : cases) {
        std::vector<THour> hours = c.make();
        const TScreenReport r = ScreenHours(hours);
        EXPECT_EQ(r.Dropped[ElDryBulb][CkOutlier], c.dropped) << c.what;
        EXPECT_EQ(r.DroppedTotal(ElDryBulb), c.dropped) << c.what;
    }
}

TEST(ScreeningThresholds, ExactlyTheLeastShareOfUsableHoursIsKept) {
    TScreenReport r;
    r.Hours = 1200;
    for (auto& p : r.Present)
        p = 1200;
    for (std::size_t m = 1; m <= 12; ++m) {
        r.MonthHours[m] = 100;
        for (auto& u : r.MonthUsable)
            u[m] = 100;
    }
    TScreenReport year = r;
    year.Dropped[ElDryBulb][CkSpike] = 120; // 90.0 % left
    EXPECT_EQ(LeftOutReason(year), "");
    TScreenReport month = r;
    month.MonthUsable[ElDewPoint][6] = 75; // 75.0 % left
    EXPECT_EQ(LeftOutReason(month), "");
}
