// Design conditions over many years of hourly observations. The years are
// streamed: each is placed on its local-standard-time hourly grid, screened
// on its own, judged complete or not, and added to running statistics that
// do not grow with the number of years:
// - counts per tenth of dry bulb and of wind speed (annual and per month),
//   with the sums of the coincident wind (speed, 10-degree sectors of
//   direction) per tenth of dry bulb and of the coincident dry bulb per
//   tenth of wind speed;
// - counts per month and pair of tenths of dry bulb and dew point, from
//   which every humidity value and its coincident values follow;
// - per month the sum and count of dry bulbs and of daily ranges;
// - per year the extreme maximum and minimum dry bulb (a few numbers a year).
// One year fed through it gives the frequency values of the typical-year
// method; N identical years give the same values as one.
#pragma once

#include "isdlite.h"
#include "screening.h"
#include "stationrecord.h"
#include "stationstats.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace aerolune::design {

namespace longterm {
// Least usable years for the frequency values (annual and monthly), the
// mean coincident values and daily ranges; a station with fewer usable
// dry-bulb years is left out, and humidity values need as many years with
// dew points, else they stay missing (a temperature-only station).
inline constexpr int MinYears = 3;
// Least usable years for the mean and standard deviation of the annual
// extremes (and so for their return-period values).
inline constexpr int MinYearsExtremes = 8;
// A day is observed when each of its eight 3-hour blocks (hours 1-3, 4-6,
// .., 22-24 local standard time) holds a usable value: hourly or 3-hourly
// synoptic observations. A month is complete when at most MaxMissingDays of
// its days are not observed and no more than MaxMissingRun of them in a row
// (the WMO "3/5 rule" for monthly values); a year is usable when all twelve
// months are complete.
inline constexpr int BlockHours = 3;
inline constexpr int MaxMissingDays = 5, MaxMissingRun = 3;
} // namespace longterm

// The hourly grid of one calendar year in local standard time: every hour
// from 1 January hour 1 to 31 December hour 24 (hour h ends at h:00, so an
// observation at local midnight is hour 24 of the day before), values NaN
// where no observation falls. Observations are placed by their UTC time plus
// offsetMinutes; those outside the year are left out. Year is the calendar
// year.
std::vector<THour> LocalYearGrid(int year, const std::vector<TIsdHour>& hours, int offsetMinutes);

// Whether a year's screened grid is complete for one element, and where not,
// the first month that is not.
struct TYearCheck {
    bool Complete = false;
    int Month = 0;       // first incomplete month, 0 when complete
    int MissingDays = 0; // of that month
    int LongestRun = 0;  // of missing days in that month
    std::string Reason() const;
};
TYearCheck CheckYear(const std::vector<THour>& grid, TElement element);

class TLongTermStats {
  public:
    // The least years default to the long-term set's; a typical year is the
    // case of one year with both set to 1.
    TLongTermStats(double StdP, int minHumidityYears = longterm::MinYears,
                   int minExtremeYears = longterm::MinYearsExtremes)
        : FStdP(StdP), FMinHumidityYears(minHumidityYears), FMinExtremeYears(minExtremeYears) {}

    // Adds one usable year's screened grid; withHumidity: its dew points
    // count too (the year is complete for them).
    void AddYear(const std::vector<THour>& grid, bool withHumidity);

    int Years() const { return static_cast<int>(FYearMax.size()); }
    int HumidityYears() const { return FHumidityYears; }

    // Every design value over the years added into the record's fields
    // from Period on (the station's own fields are left as they are), at
    // the record's StdP; Period = Years(). Humidity values are NaN below
    // the least humidity years, the four extreme dry-bulb values below the
    // least extreme years (the standard deviations also below two years).
    void Compute(TStationRecord& out) const;

    // Per bin of a design quantity: count, sum of it, sum of the coincident one.
    struct TBin {
        std::size_t N = 0;
        double Sum = 0, Other = 0;
    };
    struct TWindBin {
        std::size_t N = 0;
        double Sum = 0, Other = 0;
        std::array<std::size_t, 36> Sectors{};
    };
    // Values of a bin index (round(10 v): the data's tenths) in a vector
    // that grows to the range met.
    template <class T> class TDense {
      public:
        T& At(long k);
        long Base() const { return FBase; }
        const std::vector<T>& Values() const { return FValues; }

      private:
        long FBase = 0;
        std::vector<T> FValues;
    };

  private:
    double FStdP;
    int FMinHumidityYears, FMinExtremeYears;
    int FHumidityYears = 0;
    std::vector<double> FYearMax, FYearMin;
    // Dry bulb and wind per tenth: counts, and the wind coincident with a
    // dry bulb (speed and direction sectors); per month the same.
    TDense<std::size_t> FDb, FWs;
    std::array<TDense<std::size_t>, 13> FMonthDb, FMonthWs;
    TDense<TWindBin> FDbWs;
    std::array<TDense<TBin>, 13> FMonthWsDb;
    // Hours with a dry bulb and a dew point, per month and pair of tenths
    // (key: month, dry bulb, dew point). Every humidity value (wet bulb,
    // enthalpy, humidity ratio and their coincident values) is a function
    // of the pair, so the counts hold them all; the pairs seen are bounded
    // by the climate, not by the years.
    std::unordered_map<std::uint64_t, std::size_t> FJoint;
    TDense<std::size_t> FDpAlone; // dew points of hours without a dry bulb
    std::array<double, 13> FMonthSum{};
    std::array<std::size_t, 13> FMonthCount{};
    std::array<double, 13> FRangeSum{};
    std::array<std::size_t, 13> FRangeCount{};
};

// One station's long-term design values from its year files.
struct TIsdYearFile {
    int Year = 0;
    std::string Path;
};
struct TLongTermResult {
    std::vector<int> Years;                           // usable dry-bulb years, in order
    int HumidityYears = 0;                            // of them, years complete for dew point too
    std::vector<std::pair<int, std::string>> LeftOut; // year, why not used
    std::vector<TIsdError> Errors;                    // of the reader
    TScreenReport Screen;                             // summed over the usable years
    int FirstYear() const { return Years.empty() ? 0 : Years.front(); }
    int LastYear() const { return Years.empty() ? 0 : Years.back(); }
};
// Files: one per year, any order. Each year is read once and held only
// while it or a neighbouring year is worked on (a local year takes hours
// from the UTC files either side), so memory stays flat in the years. The
// design values go into row (its fields from Period on; Period = usable
// years), at its StdP. yearDone, when given, is called after each year with
// the number of years worked on and of all years; it may throw to stop.
TLongTermResult ComputeLongTerm(std::vector<TIsdYearFile> files, int offsetMinutes,
                                TStationRecord& row,
                                const std::function<void(int done, int total)>& yearDone = {});

// Adds the counts of one screening report to another.
void AddScreenReport(TScreenReport& to, const TScreenReport& from);

} // namespace aerolune::design
