#include "datasetextras.h"

#include "errors.h"
#include "lineio.h"
#include "markupescape.h"
#include "numconv.h"
#include "textsplit.h"

#include <filesystem>
#include <fstream>

namespace aerolune {

namespace {

bool IsMissing(double v) {
    return v == MissingReal;
}

int ColumnOf(const std::vector<std::string>& heading, const char* name) {
    for (std::size_t i = 0; i < heading.size(); ++i)
        if (heading[i] == name) return static_cast<int>(i);
    return -1;
}

int YearField(const std::vector<std::string>& f, int col) {
    int year;
    if (col < 0 || static_cast<std::size_t>(col) >= f.size() ||
        !TryStrToInt(f[static_cast<std::size_t>(col)], year) || year < 1 || year > 9999)
        return 0;
    return year;
}

// Why the record gives no return-period values: it covers too few years.
std::string TooFewYears(const TWeather& W) {
    if (W.Period == MissingInt || W.Period < 1) return "too few years of data for return periods";
    return "only " + std::to_string(W.Period) + (W.Period == 1 ? " year" : " years") +
           " of data, too few for return periods";
}

// The values of one extreme, or the reason there are none.
void OneExtreme(double mean, double sd, bool maximum, TReturnPeriodValue Value, const TWeather& W,
                std::array<double, 4>& out, std::string& reason) {
    reason.clear();
    if (IsMissing(mean) || IsMissing(sd) || sd < 0) {
        reason = IsMissing(mean) ? "no annual extremes in the data" : TooFewYears(W);
        return;
    }
    for (std::size_t i = 0; i < ReturnPeriods.size(); ++i)
        out[i] = Value(mean, sd, ReturnPeriods[i], maximum);
}

} // namespace

bool FindSourceRow(const std::string& SourcesCsv, const TWeather& W,
                   std::vector<std::string>& Heading, std::vector<std::string>& Row) {
    std::ifstream in(SourcesCsv, std::ios::binary);
    std::string line;
    auto next = [&](std::vector<std::string>& f) {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        SplitRow(line, ',', f);
        return true;
    };
    if (!next(Heading)) return false;
    const std::string wmo = TrimControl(W.WMONumber);
    const std::string region = std::to_string(W.Region);
    while (next(Row)) {
        if (Row.size() < 4) continue;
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
    years.First = YearField(row, ColumnOf(heading, "first_year"));
    years.Last = YearField(row, ColumnOf(heading, "last_year"));
    return years;
}

std::string StationSourceLine(const std::string& SourcesCsv, const TWeather& W) {
    std::vector<std::string> heading, row;
    if (!FindSourceRow(SourcesCsv, W, heading, row) || row.size() < 7) return {};
    return "Source: " + AsUtf8(row[5]) + "; licence: " + AsUtf8(row[6]);
}

TReturnValues ReturnValues(const TWeather& W, TReturnPeriodValue Value) {
    TReturnValues r;
    OneExtreme(W.ExtremeDB[0], W.ExtremeDB[2], true, Value, W, r.Max, r.MaxReason);
    OneExtreme(W.ExtremeDB[1], W.ExtremeDB[3], false, Value, W, r.Min, r.MinReason);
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
            if (TrimControl(GetField(4, ',', line)) != WMONumber) continue;
            W.ParseRow(line);
            return true;
        }
    }
    return false;
}

double TComparedValue::Difference() const {
    if (IsMissing(TypicalYear) || IsMissing(LongTerm)) return MissingReal;
    return TypicalYear - LongTerm;
}

std::vector<TComparedValue> CompareDataSets(const TWeather& T, const TWeather& L) {
    return {
        {"h996", "Heating dry bulb 99.6 %", T.HeatingDB[0], L.HeatingDB[0]},
        {"c04db", "Cooling dry bulb 0.4 %", T.CoolingDBWB[0], L.CoolingDBWB[0]},
        {"c04wb", "Mean coincident wet bulb at 0.4 % dry bulb", T.CoolingDBWB[1], L.CoolingDBWB[1]},
        {"ev04wb", "Evaporation wet bulb 0.4 %", T.EvapWBDB[0], L.EvapWBDB[0]},
        {"de04dp", "Dehumidification dew point 0.4 %", T.DehDPDBHR[0], L.DehDPDBHR[0]},
        {"xdbmax", "Extreme annual dry bulb, mean of maxima", T.ExtremeDB[0], L.ExtremeDB[0]},
        {"xdbmin", "Extreme annual dry bulb, mean of minima", T.ExtremeDB[1], L.ExtremeDB[1]},
    };
}

} // namespace aerolune
