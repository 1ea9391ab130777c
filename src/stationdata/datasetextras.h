// What the report adds to a station's row about the length of its record:
// the years the record covers, the n-year return-period values of the annual
// extreme dry bulbs, and, for a station in both data sets, its key values of
// the typical year beside those of the long-term record.
#pragma once

#include "dataset.h"
#include "weather.h"

#include <array>
#include <string>
#include <vector>

namespace aerolune {

// The first and last year of a station's record; 0 where not known.
struct TRecordYears {
    int First = 0;
    int Last = 0;
};

// The row of a SOURCES.csv file (columns region, country, station, wmo, ...)
// that names the station W: the row of its WMO number, or for a station
// without one the row of its region, country and station name. Heading gets
// the file's first row. False when the file or the row is not there.
bool FindSourceRow(const std::string& SourcesCsv, const TWeather& W,
                   std::vector<std::string>& Heading, std::vector<std::string>& Row);

// The years of the station from the columns "first_year" and "last_year" of
// its SOURCES.csv row. Zeros when the file, the columns or the station are
// not there.
TRecordYears RecordYears(const std::string& SourcesCsv, const TWeather& W);

// "Source: <source>; licence: <licence>" from the station's SOURCES.csv row
// (FindSourceRow); empty when there is none.
std::string StationSourceLine(const std::string& SourcesCsv, const TWeather& W);

// The return periods shown, in years.
inline constexpr std::array<int, 4> ReturnPeriods = {5, 10, 20, 50};

// The n-year value of an annual extreme from the mean and the sample standard
// deviation of the annual extremes (degC, K); Maximum for the highest values.
using TReturnPeriodValue = double (*)(double Mean, double SD, int Years, bool Maximum);

// The return-period values of the annual extreme maximum and minimum dry
// bulb, one per ReturnPeriods entry, MissingReal where the record does not
// give them; MaxReason and MinReason say why (empty when given; "not
// computed" until ReturnValues fills them).
struct TReturnValues {
    std::array<double, 4> Max{MissingReal, MissingReal, MissingReal, MissingReal};
    std::array<double, 4> Min{MissingReal, MissingReal, MissingReal, MissingReal};
    std::string MaxReason = NotComputed, MinReason = NotComputed;
    static constexpr const char* NotComputed = "not computed";
};

// The values from the record's ExtremeDB (mean of maxima, mean of minima and
// their standard deviations), computed by Value. The record gives none when a
// mean or a standard deviation is missing or the deviation is negative; the
// reason then names LeastYears, the years the annual extremes need (when
// given).
TReturnValues ReturnValues(const TWeather& W, TReturnPeriodValue Value, int LeastYears = 0);

// The station of a data set with this WMO number (its first row), read from
// the set's region files relative to the current directory; a region file
// that is not there counts as empty. False when no row has the number.
bool LoadFromDataSet(TDataSet Set, const std::string& WMONumber, TWeather& W);

// One key value of a station in both data sets.
struct TComparedValue {
    std::string Tag;   // the report's tag stem: the column's key
    std::string Label; // plain UTF-8 text with the percentile
    double TypicalYear = MissingReal;
    double LongTerm = MissingReal;
    // TypicalYear - LongTerm (K), MissingReal when either is missing.
    double Difference() const;
};

// The key values compared: heating 99.6 %, cooling 0.4 % with its coincident
// wet bulb, evaporation 0.4 %, dehumidification 0.4 % and the means of the
// annual extreme maximum and minimum dry bulb.
std::vector<TComparedValue> CompareDataSets(const TWeather& TypicalYear, const TWeather& LongTerm);

// Everything the report shows beyond the row of the current station.
struct TReportExtras {
    TDataSet Set = TDataSet::dsTypicalYear; // the set the station was read from
    TRecordYears Years;
    TReturnValues Returns;
    std::vector<TComparedValue> Comparison; // empty unless the station is in both sets
};

} // namespace aerolune
