// Quality control of the hourly values before any statistic: each value of
// dry bulb, dew point, wind speed and wind direction is screened by range,
// spike, persistence, climatological-outlier and consistency tests. A value
// that fails is dropped (set to NaN), so it leaves the statistics of its
// element and of every pair that uses it.
#pragma once

#include "epwreader.h"

#include <array>
#include <cstddef>
#include <string>

namespace aerolune::design {

enum TElement { ElDryBulb, ElDewPoint, ElWindSpeed, ElWindDir, ElementCount };
enum TCheck {
    CkRange,
    CkSpike,
    CkPersistence,
    CkOutlier,
    CkInterpolation,
    CkConsistency,
    CheckCount
};

extern const std::array<const char*, ElementCount> ElementNames;
extern const std::array<const char*, CheckCount> CheckNames;

// The thresholds. Temperatures in degC, speeds in m/s, directions in degrees.
namespace screen {
// Physical range (world records with a margin; storm winds).
inline constexpr double DryBulbMin = -90, DryBulbMax = 60;
inline constexpr double DewPointMin = -90, DewPointMax = 35;
inline constexpr double WindSpeedMax = 75;
inline constexpr double WindDirMax = 360;
// Spike: a run of at most SpikeHours values that departs from the value
// before it and from the value after it by more than the step, on the same
// side, while the values before and after agree within the step. Wind
// speed: upward spikes only (a lull, the eye of a storm, is real).
inline constexpr int SpikeHours = 3;
inline constexpr double DryBulbStep = 10, DewPointStep = 10, WindSpeedStep = 10;
// Persistence: the same value in this many or more consecutive hours (wind
// speed: the same non-zero value; calm spells are real). A temperature held
// to the tenth of a degree for a day can be real (fog, overcast winter days
// reported in whole degrees), so a dry bulb or dew point run of PersistHours
// is dropped only when at some hour of it the held value departs from that
// hour's median (see the outlier test) by more than PersistDeparture and
// PersistZ spreads (41.0 degC all night in August), or when it fills whole
// calendar days (from hour 1 to hour 24: a day filled with one value, as
// source files hold where a day's hours were lost); a run of
// PersistHoursAlways or more is dropped in any case.
inline constexpr int PersistHours = 24, PersistHoursAlways = 48;
inline constexpr double PersistDeparture = 8, PersistZ = 4;
// Climatological outlier: an hour is far out when its departure from the
// median of the station's values of that element in that month at that hour
// of the day (with the hours either side) exceeds both OutlierZ robust
// spreads (spread = IQR / 1.349, at least 1) and a least departure (dry
// bulb 18 K either way; dew point 10 K upward, 30 K downward: dry air can
// sweep in; wind speed 25 m/s, upward only: calms are real). Its
// spell is the run of consecutive hours around it that depart by more than
// OutlierSpellZ spreads and half the least departure (or were dropped by an
// earlier test, which also makes a spell far out). A far-out temperature
// spell is dropped. A far-out wind spell is dropped only when it begins or
// ends abruptly: a step larger than the element's step between it and an
// ordinary hour next to it (one within OutlierOrdinaryZ spreads of the
// median), or no usable value there; a real storm builds up and dies down
// over hours and stays, even where it holds a sudden change (the eye of a
// typhoon). Any spell, far out or not, that both begins and ends abruptly
// (it leaves and comes back: a long spike) is dropped.
inline constexpr double OutlierZ = 9, OutlierSpellZ = 4, OutlierOrdinaryZ = 3;
inline constexpr double OutlierMinSpread = 1.0;
inline constexpr double DryBulbDeparture = 18, WindSpeedDeparture = 25;
inline constexpr double DewPointDepartureUp = 10, DewPointDepartureDown = 30;
// Interpolated excursion: a bad value that a gap filler joined to the
// ordinary values by straight lines. An extreme hour departs from its
// month/hour-of-day median (as in the outlier test) by more than
// InterpDeparture and InterpZ spreads; on one side of it at least
// InterpSteps hourly increments follow that are equal within
// InterpTolerance (the files' rounding of 0.1 K) and lead back towards the
// median, to an ordinary hour (within InterpOrdinary or OutlierOrdinaryZ
// spreads of its median), at least halfway there, or beyond the median; on
// its other side it leaves its neighbour by a step of InterpJump or more,
// or by a straight run of InterpSteps of its own, or that neighbour has no
// usable value. A bad value stands out on one side or sits between two
// drawn lines; a real extreme is reached and left gradually. The extreme
// hour goes with the hours of the straight runs either side of it (of two
// or more equal increments) up to the hour that ends each. Dry bulb and
// dew point; wind speed upward only, with its own departure (m/s) and step.
inline constexpr double InterpDeparture = 8, InterpZ = 4;
inline constexpr double InterpWindDeparture = 10, InterpWindJump = 5;
inline constexpr int InterpSteps = 5;
inline constexpr double InterpTolerance = 0.1, InterpOrdinary = 4, InterpJump = 2.5;
// Consistency: a dew point above the dry bulb by more than this is wrong
// (the hour's humidity is dropped); up to it the air is taken as saturated.
inline constexpr double DewPointExcess = 1.0;
// A station is left out when fewer than these shares of its hours keep a
// dry bulb and a dew point: over the year, and in any one month.
inline constexpr double MinUsableYear = 0.90, MinUsableMonth = 0.75;
} // namespace screen

struct TScreenReport {
    std::size_t Hours = 0;
    // Values present (not marked missing in the file), per element.
    std::array<std::size_t, ElementCount> Present{};
    // Values dropped, per element and the test that dropped them (each value
    // is counted once, under the first test that failed it).
    std::array<std::array<std::size_t, CheckCount>, ElementCount> Dropped{};
    // Hours and usable values per month (1..12), per element.
    std::array<std::size_t, 13> MonthHours{};
    std::array<std::array<std::size_t, 13>, ElementCount> MonthUsable{};

    std::size_t Usable(TElement e) const;
    std::size_t DroppedTotal(TElement e) const;
};

// Screens the hours in place: failed values become NaN.
TScreenReport ScreenHours(std::vector<THour>& hours);

// Why a station with this report is left out; empty when it is kept.
std::string LeftOutReason(const TScreenReport& report);

} // namespace aerolune::design
