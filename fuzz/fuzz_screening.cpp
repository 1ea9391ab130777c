// The screening of an hourly series: any values, in the consecutive hours
// of the calendar that the weather-file readers give it.
//
// Input: a start month, a length, a mode and a scale, then four bytes per
// hour (dry bulb, dew point, wind speed, wind direction), used over and over
// until the series has its length. A byte of 255 is a missing value. In
// the first mode a byte sets the value about the element's centre, in the
// second it steps from the hour before (the same byte twice draws a
// straight line; 127 holds the value).
#include "check.h"
#include "epwreader.h"
#include "screening.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace aerolune::design;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int DaysIn[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
double THour::*const Members[ElementCount] = {&THour::DryBulb, &THour::DewPoint, &THour::WindSpeed,
                                              &THour::WindDir};
constexpr double Centre[ElementCount] = {15, 5, 8, 180};

bool Same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The widest band of values (highest less lowest) that no test finds
// anything in: no step, departure from a median or excursion can pass a
// threshold inside it, nor can an hour join an outlier's spell (which with
// missing values either side is dropped as a long spike).
double QuietBand(TElement e) {
    const double spell = screen::OutlierSpellZ * screen::OutlierMinSpread;
    switch (e) {
    case ElDryBulb:
        return std::min({spell, screen::DryBulbStep, screen::DryBulbDeparture / 2,
                         screen::PersistDeparture, screen::InterpDeparture,
                         screen::DryBulbExcursion, screen::RampJump});
    case ElDewPoint:
        return std::min({spell, screen::DewPointStep, screen::DewPointDepartureUp / 2,
                         screen::DewPointDepartureDown / 2, screen::PersistDeparture,
                         screen::InterpDeparture, screen::DewPointExcursion,
                         screen::HumidSpellStep});
    case ElWindSpeed:
        return std::min({spell, screen::WindSpeedStep, screen::WindSpeedDeparture / 2,
                         screen::InterpWindDeparture});
    default:
        return std::numeric_limits<double>::infinity();
    }
}

std::pair<double, double> Range(TElement e) {
    switch (e) {
    case ElDryBulb:
        return {screen::DryBulbMin, screen::DryBulbMax};
    case ElDewPoint:
        return {screen::DewPointMin, screen::DewPointMax};
    case ElWindSpeed:
        return {0, screen::WindSpeedMax};
    default:
        return {0, screen::WindDirMax};
    }
}

// Whether the series is one of ordinary values, which the screening must
// keep whole: each element inside its range and within its quiet band (its
// values spread less than the smallest step or departure any test acts on), no
// value held for PersistHours (a calm may be), and no dew point above the
// dry bulb by more than the allowance.
bool Ordinary(const std::vector<THour>& hours) {
    for (int e = 0; e < ElementCount; ++e) {
        const auto el = static_cast<TElement>(e);
        const auto [lo, hi] = Range(el);
        double low = std::numeric_limits<double>::infinity(), high = -low;
        std::size_t run = 0;
        double held = NaN;
        for (const THour& h : hours) {
            const double v = h.*Members[e];
            if (std::isnan(v)) {
                run = 0;
                held = NaN;
                continue;
            }
            if (v < lo || v > hi) return false;
            low = std::min(low, v);
            high = std::max(high, v);
            run = v == held ? run + 1 : 1;
            held = v;
            const bool calm = el == ElWindSpeed && v == 0;
            if (el != ElWindDir && !calm && run >= static_cast<std::size_t>(screen::PersistHours))
                return false;
        }
        if (high - low >= QuietBand(el)) return false;
    }
    for (const THour& h : hours)
        if (h.DewPoint > h.DryBulb + screen::DewPointExcess) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    int month = 1 + data[0] % 12, day = 1, hour = 1;
    const std::size_t length = 24 * (1 + data[1] % 62);
    const bool steps = data[2] & 1;
    const double scale = (data[3] % 64 + 1) / 32.0;
    const std::uint8_t* values = data + 4;
    const std::size_t hoursGiven = (size - 4) / 4;

    std::vector<THour> hours(length);
    double last[ElementCount];
    std::copy(std::begin(Centre), std::end(Centre), last);
    for (std::size_t i = 0; i < length; ++i) {
        THour& h = hours[i];
        h.Month = month;
        h.Day = day;
        h.Hour = hour;
        const std::uint8_t* b = values + 4 * (i % hoursGiven);
        for (int e = 0; e < ElementCount; ++e) {
            if (b[e] == 255) {
                h.*Members[e] = NaN;
                continue;
            }
            const double offset = (b[e] - 127) * scale;
            last[e] = steps ? last[e] + offset : Centre[e] + offset;
            h.*Members[e] = last[e];
        }
        if (++hour > 24) {
            hour = 1;
            if (++day > DaysIn[month]) {
                day = 1;
                month = month % 12 + 1;
            }
        }
    }

    const std::vector<THour> before = hours;
    const bool ordinary = Ordinary(hours);
    TScreenReport r;
    try {
        r = ScreenHours(hours);
    } catch (...) {
        FUZZ_CHECK(!"the screening threw");
    }

    FUZZ_CHECK(hours.size() == before.size());
    FUZZ_CHECK(r.Hours == hours.size());
    std::size_t monthHours = 0;
    for (std::size_t m = 1; m <= 12; ++m)
        monthHours += r.MonthHours[m];
    FUZZ_CHECK(monthHours == r.Hours);
    for (int e = 0; e < ElementCount; ++e) {
        const auto el = static_cast<TElement>(e);
        std::size_t present = 0, dropped = 0;
        std::array<std::size_t, 13> usable{};
        for (std::size_t i = 0; i < hours.size(); ++i) {
            const double was = before[i].*Members[e], is = hours[i].*Members[e];
            // A value stays as it was or is dropped; a missing one stays
            // missing, and nothing comes back.
            FUZZ_CHECK(std::isnan(is) || Same(is, was));
            if (!std::isnan(was)) ++present;
            if (!std::isnan(was) && std::isnan(is)) ++dropped;
            if (!std::isnan(is)) ++usable[static_cast<std::size_t>(hours[i].Month)];
        }
        // Every dropped value counted once, under one test.
        FUZZ_CHECK(r.Present[e] == present);
        FUZZ_CHECK(r.DroppedTotal(el) == dropped);
        FUZZ_CHECK(r.Usable(el) == present - dropped);
        for (std::size_t m = 1; m <= 12; ++m)
            FUZZ_CHECK(r.MonthUsable[e][m] == usable[m]);
        if (ordinary) FUZZ_CHECK(dropped == 0);
    }
    return 0;
}
