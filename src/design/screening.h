// Quality control of the hourly values before any statistic: each value of
// dry bulb, dew point, wind speed and wind direction is screened by range,
// spike, excursion, persistence, dry-air, climatological-outlier,
// interpolated-excursion, ramp and consistency tests. A value that fails is
// dropped (set to NaN), so it leaves the statistics of its element and of
// every pair that uses it. A dry-bulb extreme that the other elements or the
// hours beyond it corroborate is kept.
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
    CkExcursion,
    CkDryAir,
    CkRamp,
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
// A humid station's air cannot turn much colder than usual at once: a dry
// bulb spell far out below by a least departure of ColdDepartureBase less
// the median of all the station's dew points, held between
// ColdDepartureMin and DryBulbDeparture (18 K up to a median dew point of
// 12 degC, 12 K from 18 degC), is dropped when it begins or ends abruptly
// (as above); reached and left over hours, a cold surge, it stays.
inline constexpr double ColdDepartureBase = 30, ColdDepartureMin = 12;
// A broken spell: a run of dry bulbs dropped as bad that holds a value far
// out below (by that least departure, as the file gives it) takes with it
// the usable hours that lead into it or out of it while they lie beyond the
// spell threshold below, when the spell so made begins or ends abruptly
// (as above) judged on the values as the file gives them: the first hour of
// a broken night, on its way down to the bad values. Hours beyond that
// threshold within BrokenSpellReach hours before or after such a run (the
// run's far-out value taken as above) go with it too when the hours between
// are disturbed: one of them had its dry bulb or dew point dropped, or the
// dry bulb steps by more than the element's step from one to the next (the
// broken sensor's other night, a usable-looking day apart).
inline constexpr int BrokenSpellReach = 24;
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
// Excursion: a run of 1 to ExcursionHours hours in which every dew point
// leaves both the hour before the run and the hour after it by at least
// DewPointExcursion upward or DewPointExcursionDown downward (dry air mixed
// down on a hot afternoon makes the dew point dip by a few kelvin for an
// hour), while the dry bulb does not move
// with it: a moist excursion stays where the dry bulb of the run falls
// below both its neighbours by half the dew point's rise (rain, a cool
// outflow), a dry one where the dry bulbs of the run and of the two hours
// either side of it span half its fall (a hot dry gust, a dry downdraught,
// a squall). A longer run, up to
// ExcursionHoursLong, goes when it both leaves and comes back by a step of
// the step or more within one hour, every hour of it lying at least
// half the step beyond both neighbours, the dry bulb again not moving with
// it: a sensor that reads wet for an afternoon. The dry bulb has its own
// excursion upward: 1 to ExcursionHours hours at least DryBulbExcursion
// above both neighbours, unless the dew point of the run falls below both
// its neighbours by ExcursionDryFall or more (a hot dry gust).
// A run longer than ExcursionHours stays where the wind turns by WindTurn
// degrees or more as it begins or ends (its first hour against either of
// the two hours before it, its last against either of the two after it),
// each hour with a wind of WindTurnSpeed or more: a sea breeze or a front
// that brings moist air for an afternoon and takes it away again.
inline constexpr int ExcursionHours = 3, ExcursionHoursLong = 12;
inline constexpr double WindTurn = 60, WindTurnSpeed = 3;
inline constexpr double DewPointExcursion = 4, DewPointExcursionDown = 8;
inline constexpr double DryBulbExcursion = 6, ExcursionDryFall = 2;
// A humid spell: a run of 1 to ExcursionHoursLong hours entered by a rise
// of HumidSpellStep or more within one hour and left by a fall as large
// within one hour, every hour of it at least half the step above both
// neighbours, some hour of it above the median of the month's dew points
// (all hours) by more than HumidSpellLeast and HumidSpellZ robust spreads
// of them, the dry bulb not cooling with it (as above). Its dew points go
// (counted as excursions): a humidity sensor that reads wet for an
// afternoon. A sea breeze that sets in at once fades over the evening, and
// where the dew point swings widely from day to day the spell is within
// the month's range.
inline constexpr double HumidSpellStep = 3, HumidSpellZ = 2.5, HumidSpellLeast = 3;
// A moist excursion that the dry bulb does not explain: rain or a cool
// outflow moistens the air as it cools it, along a line of constant wet
// bulb. A run of 1 to ExcursionHours hours whose dew points lie
// DewPointExcursion or more above both neighbours, kept because its dry bulb
// fell with it, still goes (counted as an excursion) when its highest wet
// bulb lies WetBulbRise or more above the wet bulbs of both neighbours: the
// dew point rose by more than the cooling can give. Wet bulbs at the
// standard pressure of sea level, ScreenPressure (kPa): at a high station
// the same air's wet bulb rises more, so the test errs towards keeping.
inline constexpr double WetBulbRise = 1, ScreenPressure = 101.325;
// Dry air: a dew point below a floor set by the station's own humidity: the
// median of all its dew points less the larger of DryAirZ robust spreads of
// them (IQR / 1.349 over the year) and a least departure that shrinks as
// the station gets more humid, DryAirBase - DryAirSlope x median, held
// between DryAirLeastMin and DryAirBase. A humid coast cannot drop its dew
// point by 30 K with its dry bulb unchanged; a desert or a continental
// station, whose dew points spread widely over the year, keeps its dry
// outbreaks. A dry spell that brings its own air is kept: where the hour's
// dry bulb departs from its month-and-hour median (as in the outlier test)
// by more than DryAirMove either way (a cold norther, a hot offshore wind).
inline constexpr double DryAirZ = 5, DryAirBase = 30, DryAirSlope = 0.8, DryAirLeastMin = 15;
inline constexpr double DryAirMove = 5;
// A dry bulb that the later tests drop cannot show that dry air came with
// its own temperature: a dew point below the floor kept for it goes then.
// Ramp: a gap filled by a straight line towards a value that is left at
// once. At least RampSteps hourly increments, equal within
// InterpTolerance and of at least RampMinStep each, end at an hour after
// which the value jumps back, towards the start of the line, by at least
// RampBack of the line's whole change and by RampJump or more. The hours of
// the line after its first are dropped. A real evening cooling falls in
// unequal steps and goes on from where it got to; a night filled in a
// straight line and followed by the morning's warming is left (it comes
// back by less).
inline constexpr int RampSteps = 5;
inline constexpr double RampMinStep = 0.5, RampBack = 0.75, RampJump = 5;
// Corroboration: a dry-bulb extreme is kept, though the outlier or the
// interpolated-excursion test would drop it, when the other elements or the
// hours beyond it show a real event: the CorroborateHours hours after a
// peak that is left at once (not by a drawn line) stay beyond half its
// departure from the median on its side; or, at a hot peak, the dew point
// lies HotDryDewPoint or more below its median and the wind speed
// HotDryWind or more above its median (a hot dry wind); or a cold spell
// is reached from the hour before it in hourly steps of at most SmoothStep
// and the dew point at its coldest hour lies below its own median by at
// least half as much as the dry bulb (the air mass itself changed, as on a
// clear continental night). The hours beyond a peak count for the ramp
// test too.
inline constexpr int CorroborateHours = 2;
inline constexpr double HotDryDewPoint = 3, HotDryWind = 4, SmoothStep = 2;
// Consistency: a dew point above the dry bulb by more than this is wrong
// (the hour's humidity is dropped); up to it the air is taken as saturated.
inline constexpr double DewPointExcess = 1.0;
// A station is left out when fewer than these shares of its hours keep a
// dry bulb and a dew point: over the year, and in any one month.
inline constexpr double MinUsableYear = 0.90, MinUsableMonth = 0.75;
// A wind design value needs as many usable wind speeds: the annual values
// MinUsableYear of the year's hours, the cold month's MinUsableMonth of its
// hours; from fewer it is missing.
} // namespace screen

// Whether usable of hours reach the share (no hours never do).
bool EnoughHours(std::size_t usable, std::size_t hours, double share);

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
