// Reading NOAA ISD-Lite hourly files: one gzip text file per station and
// year, named USAF-WBAN-YEAR.gz, one fixed-width line of 61 characters per
// observed UTC hour, values in tenths, -9999 for missing.
//
// What happens to a fault, each reported as an error naming the file and the
// line (line 0: the file as a whole):
// - a file whose name is not USAF-WBAN-YEAR.gz, that cannot be opened, is
//   not gzip, is corrupt, ends early (truncated) or unpacks to more than
//   8 MB: the whole year is skipped, none of its lines is used;
// - a line that is not 61 characters wide, holds a field that is not a whole
//   number, a date that does not exist or of another year than the file's,
//   or an hour above 23: the line is skipped;
// - a line whose hour comes before the hour of the line kept before it (out
//   of order) or repeats it (duplicate): the line is skipped, the first of
//   a duplicate pair is kept.
// Hours without a line stay missing; nothing is filled in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace aerolune::design {

// One observed hour, UTC. Missing values are NaN.
struct TIsdHour {
    int Year = 0, Month = 0, Day = 0;
    int Hour = 0;                     // 0..23, UTC
    double DryBulb = 0, DewPoint = 0; // degC
    double WindDir = 0;               // degrees from true north, 0 when calm
    double WindSpeed = 0;             // m/s
};

struct TIsdError {
    std::string File; // the file's name without its folder
    int Line = 0;     // from 1; 0 for the file as a whole
    std::string Reason;
    // "FILE line N: reason" or "FILE: reason".
    std::string Message() const;
};

struct TIsdYear {
    std::string File;     // the file's name without its folder
    std::string Station;  // USAF-WBAN, from the file name
    int Year = 0;         // from the file name
    bool Skipped = false; // the whole year is unusable (see above)
    std::vector<TIsdHour> Hours;
    std::vector<TIsdError> Errors;
};

// The fields of one ISD-Lite line: year, month, day and hour (UTC), then the
// eight values as written (tenths, -9999 for missing): dry bulb, dew point,
// sea-level pressure, wind direction, wind speed, sky cover, 1-hour and
// 6-hour precipitation.
struct TIsdLineFields {
    int Year = 0, Month = 0, Day = 0, Hour = 0;
    int Values[8] = {};
};

// The one rule for a valid line, used by the reader and by the download's
// check of a file before it is kept: `line` (without its '\n'; a trailing
// '\r' is allowed) is 61 characters of whole numbers in their columns, of
// `year`, on a date that exists and an hour of 0..23. Empty with `fields`
// filled when it is; otherwise the reason.
std::string ParseIsdLiteLine(std::string_view line, int year, TIsdLineFields& fields);
std::string CheckIsdLiteLine(std::string_view line, int year);

// Splits "USAF-WBAN-YEAR.gz" (folder allowed) into station and year; false
// when the name has another form.
bool ParseIsdFileName(const std::string& path, std::string& station, int& year);

// Reads one year file.
TIsdYear ReadIsdLiteFile(const std::string& path);

// Parses the decompressed text of a year file of the given name and year
// into Out (its Hours and Errors).
void ParseIsdLiteText(const std::string& text, const std::string& fileName, int year,
                      TIsdYear& out);

// One station's year files (in any order): the hours of the years not
// skipped, in time order, and every error.
struct TIsdStationHours {
    std::vector<TIsdHour> Hours;
    std::vector<TIsdError> Errors;
};
TIsdStationHours ReadIsdLiteStation(const std::vector<std::string>& paths);

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
long DaysFromCivil(int year, int month, int day);
void CivilFromDays(long days, int& year, int& month, int& day);

} // namespace aerolune::design
