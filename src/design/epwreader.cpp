/*
 * Parses the text of an EPW weather file into its location and a list of hourly records. Lines are
 * taken in order through three stages: the LOCATION line, header lines skipped up to DATA PERIODS,
 * then one record per line. Structural faults throw with the line number where there is one, while
 * an unusable weather value only becomes NaN. Fields are views into the input text, so whatever
 * outlives the parse is copied or converted.
 */
#include "epwreader.h"

#include "inputfile.h"
#include "numconv.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace aerolune::design {

namespace {

// NaN compares unequal even to itself, so a missing element has to be tested with std::isnan, not
// with ==.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Splits at commas without trimming; pieces refer into the line.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string LineError(std::size_t lineNo, const std::string& reason) {
    return "line " + std::to_string(lineNo) + ": " + reason;
}

// For fields the file cannot do without: where Value would give NaN, this throws and ends the
// parse.
double ReadNumber(std::string_view piece, std::size_t lineNo, const char* what) {
    double v;
    if (!TryStrToFloat(piece, v))
        throw EInputError(LineError(lineNo, std::string(what) + " \"" + std::string(piece) +
                                                "\" is not a number"));
    return v;
}

// The value of a field; NaN when it is empty, not a number, or the
// element's missing-value code (Missing or more). Whether a value is
// plausible is left to the screening.
double Value(std::string_view piece, double Missing) {
    double v;
    if (!TryStrToFloat(piece, v) || v >= Missing) return NaN;
    return v;
}

int ReadTimeField(std::string_view piece, int lo, int hi, std::size_t lineNo, const char* what) {
    int v;
    if (!TryStrToInt(piece, v) || v < lo || v > hi)
        throw EInputError(
            LineError(lineNo, std::string("bad ") + what + " \"" + std::string(piece) + "\""));
    return v;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

TEpwData ParseEpw(const std::string& text) {
    TEpwData data;
    std::vector<std::string_view> f;
    std::string_view rest(text);
    std::size_t lineNo = 0;
    bool inData = false;
    bool sawLocation = false;
    int prevKey = -1;
    int year = 0;
    // Room for 366 days of 24 hours; longer data just makes the vector grow.
    data.Hours.reserve(8784);

    while (!rest.empty()) {
        std::size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNo;

        if (lineNo == 1) {
            if (!StartsWith(line, "LOCATION,"))
                throw EInputError("line 1: not an EPW file (no LOCATION line)");
            SplitFields(line, f);
            if (f.size() < 10)
                throw EInputError("line 1: LOCATION has " + std::to_string(f.size()) +
                                  " fields, expected 10");
            auto& loc = data.Location;
            loc.City = std::string(f[1]);
            loc.State = std::string(f[2]);
            loc.Country = std::string(f[3]);
            loc.Source = std::string(f[4]);
            loc.WMO = std::string(f[5]);
            loc.Latitude = ReadNumber(f[6], 1, "latitude");
            loc.Longitude = ReadNumber(f[7], 1, "longitude");
            loc.TimeZone = ReadNumber(f[8], 1, "time zone");
            loc.Elevation = ReadNumber(f[9], 1, "elevation");
            if (std::fabs(loc.Latitude) > 90 || std::fabs(loc.Longitude) > 180)
                throw EInputError("line 1: position out of range");
            sawLocation = true;
            continue;
        }
        if (!inData) {
            if (StartsWith(line, "DATA PERIODS")) inData = true;
            continue;
        }
        // An empty line is accepted only with nothing after it; one between data lines splits into
        // a single field and is refused below.
        if (line.empty() && rest.empty()) break; // line end after the last line
        SplitFields(line, f);
        // Index 21 is the highest one read below, so 22 fields are enough to go on.
        if (f.size() < 22)
            throw EInputError(LineError(lineNo, std::to_string(f.size()) + " fields, expected 35"));
        THour h;
        h.Month = ReadTimeField(f[1], 1, 12, lineNo, "month");
        h.Day = ReadTimeField(f[2], 1, 31, lineNo, "day");
        h.Hour = ReadTimeField(f[3], 1, 24, lineNo, "hour");
        // A step back in the calendar starts the next year of data; a
        // typical year mixes calendar years but runs forward once.
        const int key = (h.Month * 32 + h.Day) * 25 + h.Hour;
        // The key orders hours within a year, since day stays below 32 and hour below 25. 31
        // December hour 24 gives (12 * 32 + 31) * 25 + 24 = 10399 and 1 January hour 1 gives 826,
        // so the step between them counts a new year. A repeated hour has an equal key and does
        // not.
        if (prevKey >= 0 && key < prevKey) ++year;
        prevKey = key;
        h.Year = year;
        int calendarYear;
        // The calendar year only widens the reported first and last years, where 0 means none seen
        // yet; an unreadable one is passed over because h.Year does not depend on it.
        if (TryStrToInt(f[0], calendarYear) && calendarYear > 0) {
            if (data.FirstCalendarYear == 0 || calendarYear < data.FirstCalendarYear)
                data.FirstCalendarYear = calendarYear;
            data.LastCalendarYear = std::max(data.LastCalendarYear, calendarYear);
        }
        h.DryBulb = Value(f[6], EpwMissingTemperature);
        h.DewPoint = Value(f[7], EpwMissingTemperature);
        h.WindDir = Value(f[20], EpwMissingWind);
        h.WindSpeed = Value(f[21], EpwMissingWind);
        data.Hours.push_back(h);
    }
    // Reached only for empty text, as any other first line that is not a LOCATION record has
    // already thrown.
    if (!sawLocation) throw EInputError("empty file");
    if (!inData) throw EInputError("no DATA PERIODS line");
    if (data.Hours.empty()) throw EInputError("no hourly data");
    // `year` counts the steps back from 0, so data that runs forward once is one year.
    data.Years = year + 1;
    return data;
}

} // namespace aerolune::design
