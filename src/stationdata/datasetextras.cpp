/*
 * Looks up a station in a SOURCES.csv file and in the region files of a data set, and derives the
 * year span, the return-period values and the comparison of two sets from what it finds. Lookups
 * in SOURCES.csv go through FindSourceRow, which hands back the heading and the matching row; its
 * callers then pick fields by heading name or by fixed position. Absent data comes back as 0,
 * MissingReal, an empty string or false, so callers must test for these. Nothing is kept between
 * calls: a file is opened and read from its top each time.
 */
#include "datasetextras.h"

#include "errors.h"
#include "lineio.h"
#include "markupescape.h"
#include "numconv.h"
#include "rowcolumns.h"
#include "textsplit.h"

#include <filesystem>
#include <fstream>
#include <type_traits>

namespace aerolune {

namespace {

bool IsMissing(double v) {
    return v == MissingReal;
}

// The index of the first heading that equals name exactly, or -1, which YearField turns into 0.
int HeadingColumn(const std::vector<std::string>& heading, const char* name) {
    for (std::size_t i = 0; i < heading.size(); ++i)
        if (heading[i] == name) return static_cast<int>(i);
    return -1;
}

int YearField(const std::vector<std::string>& f, int col) {
    int year;
    // The checks on col come first, so that a heading without the column (-1) or a row cut short
    // never indexes f. Text that is no integer and years outside 1 to 9999 count as not known.
    if (col < 0 || static_cast<std::size_t>(col) >= f.size() ||
        !TryStrToInt(f[static_cast<std::size_t>(col)], year) || year < 1 || year > 9999)
        return 0;
    return year;
}

// Why the record gives no return-period values: it covers too few years.
std::string TooFewYears(const TWeather& W, int leastYears) {
    // With leastYears 10 and a Period of 8 the text is "only 8 years of data, fewer than the 10
    // the annual extremes need"; with leastYears 0 it ends in "too few for return periods".
    const std::string need = leastYears > 0 ? "fewer than the " + std::to_string(leastYears) +
                                                  " the annual extremes need"
                                            : "too few for return periods";
    if (W.Period == MissingInt || W.Period < 1) return "too few years of data for return periods";
    return "only " + std::to_string(W.Period) + (W.Period == 1 ? " year" : " years") +
           " of data, " + need;
}

// The values of one extreme, or the reason there are none.
void OneExtreme(double mean, double sd, bool maximum, TReturnPeriodValue Value, const TWeather& W,
                int leastYears, std::array<double, 4>& out, std::string& reason) {
    reason.clear();
    // On this path out is not written, so it keeps the MissingReal entries that TReturnValues
    // starts with. A missing mean says there are no extremes; a mean without a usable deviation is
    // put down to the length of the record. A deviation of 0 is accepted.
    if (IsMissing(mean) || IsMissing(sd) || sd < 0) {
        reason = IsMissing(mean) ? "no annual extremes in the data" : TooFewYears(W, leastYears);
        return;
    }
    for (std::size_t i = 0; i < ReturnPeriods.size(); ++i)
        out[i] = Value(mean, sd, ReturnPeriods[i], maximum);
}

// The key values compared, by their columns.
constexpr std::array ComparedColumns = {
    ColumnByKey("heating_db_99.6"),         ColumnByKey("cooling_db_0.4"),
    ColumnByKey("cooling_mcwb_0.4"),        ColumnByKey("evaporation_wb_0.4"),
    ColumnByKey("dehumidification_dp_0.4"), ColumnByKey("extreme_db_max"),
    ColumnByKey("extreme_db_min")};

// The number a column of the record holds.
double ColumnNumber(const TWeather& W, const TRowColumn& c) {
    // Brings the field types down to one double. The integer marker becomes MissingReal, so that
    // Difference has a single marker to test, and an array field gives the element its column
    // names.
    return VisitField(W, c.Field, [&c](const auto& v) -> double {
        using V = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>)
            return MissingReal;
        else if constexpr (std::is_same_v<V, int>)
            return v == MissingInt ? MissingReal : v;
        else if constexpr (std::is_same_v<V, double>)
            return v;
        else
            return v[static_cast<std::size_t>(c.Element)];
    });
}

} // namespace

bool FindSourceRow(const std::string& SourcesCsv, const TWeather& W,
                   std::vector<std::string>& Heading, std::vector<std::string>& Row) {
    std::ifstream in(SourcesCsv, std::ios::binary);
    std::string line;
    auto next = [&](std::vector<std::string>& f) {
        if (!std::getline(in, line)) return false;
        // The file is opened in binary mode, so a CRLF line still ends in a carriage return, which
        // would otherwise stick to the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        SplitRow(line, ',', f);
        return true;
    };
    if (!next(Heading)) return false;
    const std::string wmo = TrimControl(W.WMONumber);
    const std::string region = std::to_string(W.Region);
    while (next(Row)) {
        if (Row.size() < 4) continue;
        // A station without a number matches only rows whose wmo field is empty too, so it cannot
        // pick up a numbered station of the same name.
        const bool same = wmo.empty() ? Row[3].empty() && Row[0] == region && Row[1] == W.Country &&
                                            Row[2] == W.Station
                                      : Row[3] == wmo;
        if (same) return true;
    }
    return false;
}

TRecordYears RecordYears(const std::string& SourcesCsv, const TWeather& W) {
    TRecordYears years;
    std::vector<std::string> heading, row;
    if (!FindSourceRow(SourcesCsv, W, heading, row)) return years;
    years.First = YearField(row, HeadingColumn(heading, "first_year"));
    years.Last = YearField(row, HeadingColumn(heading, "last_year"));
    return years;
}

std::string StationSourceLine(const std::string& SourcesCsv, const TWeather& W) {
    std::vector<std::string> heading, row;
    // Source and licence are the sixth and seventh fields, taken by position and not by heading.
    if (!FindSourceRow(SourcesCsv, W, heading, row) || row.size() < 7) return {};
    return "Source: " + AsUtf8(row[5]) + "; licence: " + AsUtf8(row[6]);
}

TReturnValues ReturnValues(const TWeather& W, TReturnPeriodValue Value, int LeastYears) {
    TReturnValues r;
    // ExtremeDB holds the two means first and then their deviations, so element 0 goes with 2 and
    // element 1 with 3.
    OneExtreme(W.ExtremeDB[0], W.ExtremeDB[2], true, Value, W, LeastYears, r.Max, r.MaxReason);
    OneExtreme(W.ExtremeDB[1], W.ExtremeDB[3], false, Value, W, LeastYears, r.Min, r.MinReason);
    return r;
}

bool LoadFromDataSet(TDataSet Set, const std::string& WMONumber, TWeather& W) {
    if (WMONumber.empty()) return false;
    std::string line;
    for (int region = 1; region <= 7; ++region) {
        const std::string name = DataSetPath(Set, "region" + std::to_string(region) + ".csv");
        std::error_code ec;
        if (!std::filesystem::exists(name, ec)) continue;
        TLineReader file(name);
        while (file.ReadLine(line)) {
            // The number is trimmed in the row but not in the argument. W is touched only once a
            // row matches, and the search then ends, so the lowest region wins.
            if (TrimControl(GetField(4, ',', line)) != WMONumber) continue;
            W.ParseRow(line);
            return true;
        }
    }
    return false;
}

double TComparedValue::Difference() const {
    // A marker must not enter the subtraction, or the result would look like a real difference.
    if (IsMissing(TypicalYear) || IsMissing(LongTerm)) return MissingReal;
    return TypicalYear - LongTerm;
}

std::vector<TComparedValue> CompareDataSets(const TWeather& T, const TWeather& L) {
    std::vector<TComparedValue> values;
    for (int col : ComparedColumns) {
        const TRowColumn& c = RowColumnTable[static_cast<std::size_t>(col)];
        values.push_back({c.Key, c.Label, ColumnNumber(T, c), ColumnNumber(L, c)});
    }
    return values;
}

} // namespace aerolune
