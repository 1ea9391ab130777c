#include "designvalues.h"

#include "fixedpoint.h"
#include "markupescape.h"

#include <array>
#include <cmath>
#include <fstream>
#include <type_traits>

namespace aerolune {

namespace {

const std::array<const char*, 12> MonthAbbrev = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const MissingNote = "not available for this station";

bool IsMissing(double v) { return v == MissingReal; }

// One value of the report: the template's tag and the row column it shows.
struct TReportEntry {
    std::string Tag;
    int Column;
};
struct TReportSection {
    const char* Name;
    std::vector<TReportEntry> Entries;
};

// The report's values, section by section, in the order the report lists
// them; the label, the kind and the decimals of each come with its column.
std::vector<TReportSection> MakeReportSections() {
    std::vector<TReportSection> sections = {
        {"Station",
         {{"name", ColumnByKey("station")},
          {"prov", ColumnByKey("prov_state")},
          {"ctry", ColumnByKey("country")},
          {"wmo", ColumnByKey("wmo")},
          {"latitude", ColumnByKey("latitude")},
          {"longitude", ColumnByKey("longitude")},
          {"elev", ColumnByKey("elevation")},
          {"stdp", ColumnByKey("std_pressure")},
          {"tz", ColumnByKey("time_zone")},
          {"period", ColumnByKey("period")},
          {"coldm", ColumnByKey("coldest_month")},
          {"hotm", ColumnByKey("hottest_month")}}},
        {"Heating",
         {{"h996", ColumnByKey("heating_db_99.6")},
          {"h99", ColumnByKey("heating_db_99")},
          {"hu996dp", ColumnByKey("humidification_dp_99.6")},
          {"hu996hr", ColumnByKey("humidification_hr_99.6")},
          {"hu996db", ColumnByKey("humidification_mcdb_99.6")},
          {"hu99dp", ColumnByKey("humidification_dp_99")},
          {"hu99hr", ColumnByKey("humidification_hr_99")},
          {"hu99db", ColumnByKey("humidification_mcdb_99")},
          {"cmws04", ColumnByKey("coldest_month_ws_0.4")},
          {"cmdb04", ColumnByKey("coldest_month_mcdb_0.4")},
          {"cmws1", ColumnByKey("coldest_month_ws_1")},
          {"cmdb1", ColumnByKey("coldest_month_mcdb_1")},
          {"hmcws", ColumnByKey("heating_mcws_99.6")},
          {"hpcwd", ColumnByKey("heating_pcwd_99.6")}}},
        {"Cooling", {}},
        {"Extremes",
         {{"xws1", ColumnByKey("extreme_ws_1")},
          {"xws25", ColumnByKey("extreme_ws_2.5")},
          {"xws5", ColumnByKey("extreme_ws_5")},
          {"xdbmax", ColumnByKey("extreme_db_max")},
          {"xdbmin", ColumnByKey("extreme_db_min")},
          {"xdbmaxsd", ColumnByKey("extreme_db_max_sd")},
          {"xdbminsd", ColumnByKey("extreme_db_min_sd")},
          {"xwb", ColumnByKey("extreme_wb_max")}}},
        {"Monthly", {}}};

    // Cooling: the dry bulbs, wet bulbs, dew points and enthalpies of 0.4, 1
    // and 2 %, each with its coincident values, then the coincident wind.
    using F = TRecordField;
    const std::string ids[] = {"04", "1", "2"};
    auto& cooling = sections[2].Entries;
    for (int i = 0; i < 3; ++i) {
        const std::string& id = ids[i];
        cooling.push_back({"c" + id + "db", ColumnOf(F::CoolingDBWB, 2 * i)});
        cooling.push_back({"c" + id + "wb", ColumnOf(F::CoolingDBWB, 2 * i + 1)});
    }
    for (int i = 0; i < 3; ++i) {
        const std::string& id = ids[i];
        cooling.push_back({"ev" + id + "wb", ColumnOf(F::EvapWBDB, 2 * i)});
        cooling.push_back({"ev" + id + "db", ColumnOf(F::EvapWBDB, 2 * i + 1)});
    }
    for (int i = 0; i < 3; ++i) {
        const std::string& id = ids[i];
        cooling.push_back({"de" + id + "dp", ColumnOf(F::DehDPDBHR, 3 * i)});
        cooling.push_back({"de" + id + "hr", ColumnOf(F::DehDPDBHR, 3 * i + 1)});
        cooling.push_back({"de" + id + "db", ColumnOf(F::DehDPDBHR, 3 * i + 2)});
    }
    for (int i = 0; i < 3; ++i) {
        const std::string& id = ids[i];
        cooling.push_back({"en" + id, ColumnOf(F::EnthalpyDB, 2 * i)});
        cooling.push_back({"en" + id + "db", ColumnOf(F::EnthalpyDB, 2 * i + 1)});
    }
    cooling.push_back({"cmcws", ColumnByKey("cooling_mcws_0.4")});
    cooling.push_back({"cpcwd", ColumnByKey("cooling_pcwd_0.4")});
    cooling.push_back({"hmr", ColumnByKey("hottest_month_range")});

    auto& monthly = sections[4].Entries;
    for (int m = 0; m < 12; ++m) {
        const std::string n = std::to_string(m + 1);
        monthly.push_back({"mdb" + n, ColumnOf(F::MonthlyDBWB, 2 * m)});
        monthly.push_back({"mwb" + n, ColumnOf(F::MonthlyDBWB, 2 * m + 1)});
        monthly.push_back({"mwbw" + n, ColumnOf(F::MonthlyWBDB, 2 * m)});
        monthly.push_back({"mwbdb" + n, ColumnOf(F::MonthlyWBDB, 2 * m + 1)});
        monthly.push_back({"mdr" + n, ColumnOf(F::DailyRange, m)});
    }
    return sections;
}

const std::vector<TReportSection>& ReportSections() {
    static const std::vector<TReportSection> sections = MakeReportSections();
    return sections;
}

std::string Position(double v, const char* pos, const char* neg) {
    return FormatFixed(std::fabs(v), 2) + "° " + (v >= 0 ? pos : neg);
}

std::string MonthText(int m) {
    return m >= 1 && m <= 12 ? MonthNames[static_cast<std::size_t>(m)] : "";
}

// The value of column c as the report shows it: by the column's kind, a
// text, a position, a month's name, a quantity that the unit system
// converts, or a number with a fixed unit.
TDesignValue ValueOf(const TWeather& w, const TRowColumn& c, const TReportEntry& e,
                     const char* section) {
    TDesignValue d;
    d.Tag = e.Tag;
    d.Section = section;
    d.Label = c.Label;
    VisitField(w, c.Field, [&d, &c](const auto& v) {
        using T = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
            d.IsText = true;
            d.Text = AsUtf8(v);
            d.Missing = v.empty();
        } else if constexpr (std::is_same_v<T, int>) {
            d.Missing = v == MissingInt;
            d.Number = d.Missing ? MissingReal : v;
        } else if constexpr (std::is_same_v<T, double>) {
            d.Number = v;
            d.Missing = IsMissing(v);
        } else {
            d.Number = v[static_cast<std::size_t>(c.Element)];
            d.Missing = IsMissing(d.Number);
        }
    });
    if (d.IsText) return d;
    switch (c.Kind) {
    case TValueKind::Latitude:
    case TValueKind::Longitude:
        d.IsText = true;
        d.Text = c.Kind == TValueKind::Latitude ? Position(d.Number, "N", "S")
                                                : Position(d.Number, "E", "W");
        break;
    case TValueKind::Month:
        d.IsText = true;
        d.Text = MonthText(static_cast<int>(d.Number));
        d.Missing = d.Text.empty();
        break;
    default:
        d.Q = QuantityOf(c.Kind);
        if (!d.Q) {
            d.FixedUnit = KindUnit(c.Kind, UnitSystem::SI);
            d.FixedDecimals = c.Decimals;
        }
    }
    return d;
}

// The month number 1 to 12 of a tag "<prefix><n>", or 0.
int MonthOfTag(const std::string& tag, const char* prefix) {
    const std::string p = prefix;
    if (tag.size() <= p.size() || tag.size() > p.size() + 2 || tag.compare(0, p.size(), p) != 0)
        return 0;
    int m = 0;
    for (std::size_t i = p.size(); i < tag.size(); ++i) {
        if (tag[i] < '0' || tag[i] > '9') return 0;
        m = m * 10 + (tag[i] - '0');
    }
    if (tag[p.size()] == '0') return 0;
    return m >= 1 && m <= 12 ? m : 0;
}

// The tags of the first report page; SI values, markers shown as numbers.
bool DesignedTag(const TWeather& w, const std::string& t, std::string& out) {
    auto real = [](double v) { return FormatFixed(v, 1); };
    if (t == "stn") out = EscapeMarkup(AsUtf8(w.Station + ", " + w.ProvState));
    else if (t == "lat") out = real(std::fabs(w.Latitude));
    else if (t == "dla") out = EscapeMarkup(w.LatitudeWord());
    else if (t == "lng") out = real(std::fabs(w.Longitude));
    else if (t == "dln") out = EscapeMarkup(w.LongitudeWord());
    else if (t == "alt") out = FormatInt(w.Elevation);
    else if (t == "dbc") out = real(w.CoolingDBWB[0]);
    else if (t == "wbc") out = real(w.CoolingDBWB[1]);
    else if (t == "dbh") out = real(w.HeatingDB[0]);
    else if (t == "dbx") out = real(w.ExtremeDB[0]);
    else if (t == "dbn") out = real(w.ExtremeDB[1]);
    else if (t == "wbx") out = real(w.ExtremeMaxWB);
    else if (t == "wsx") out = real(w.ExtremeWS[0]);
    else return false;
    return true;
}

std::string HtmlUnit(const std::string& label) {
    return EscapeMarkup(label);
}

std::string UnitTag(const std::string& t, UnitSystem u, bool& known) {
    known = true;
    if (t == "u_t") return HtmlUnit(UnitLabel(Quantity::Temperature, u));
    if (t == "u_dt") return HtmlUnit(UnitLabel(Quantity::TempDifference, u));
    if (t == "u_z") return HtmlUnit(UnitLabel(Quantity::Elevation, u));
    if (t == "u_p") return HtmlUnit(UnitLabel(Quantity::Pressure, u));
    if (t == "u_ws") return HtmlUnit(UnitLabel(Quantity::WindSpeed, u));
    if (t == "u_hr") return HtmlUnit(UnitLabel(Quantity::HumidityRatio, u));
    if (t == "u_h") return HtmlUnit(UnitLabel(Quantity::Enthalpy, u));
    if (t == "units") return u == UnitSystem::SI ? "SI" : "IP";
    known = false;
    return {};
}

std::string MonthTag(const TWeather& w, const std::string& t, bool& known) {
    known = true;
    if (int m = MonthOfTag(t, "mh")) return MonthAbbrev[static_cast<std::size_t>(m - 1)];
    if (int m = MonthOfTag(t, "mk"))
        return m == w.ColdMonth ? "coldest" : m == w.HotMonth ? "hottest" : "";
    if (int m = MonthOfTag(t, "mc"))
        return m == w.ColdMonth ? "cold" : m == w.HotMonth ? "hot" : "";
    known = false;
    return {};
}

std::string Sanitised(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

} // namespace

std::vector<TDesignValue> DesignValues(const TWeather& w) {
    std::vector<TDesignValue> values;
    for (const TReportSection& s : ReportSections())
        for (const TReportEntry& e : s.Entries)
            values.push_back(ValueOf(w, RowColumnTable[static_cast<std::size_t>(e.Column)], e, s.Name));
    return values;
}

std::string FormatDesignValue(const TDesignValue& v, UnitSystem u) {
    if (v.Missing) return {};
    if (v.IsText) return v.Text;
    if (v.Q) return FormatValue(*v.Q, v.Number, u);
    return FormatFixed(v.Number, v.FixedDecimals);
}

std::string DesignValueUnit(const TDesignValue& v, UnitSystem u) {
    if (v.IsText) return {};
    if (v.Q) return UnitLabel(*v.Q, u);
    return v.FixedUnit;
}

TReportTags::TReportTags(const TWeather& w, UnitSystem u)
    : FWeather(w), FUnits(u), FValues(DesignValues(w)) {}

std::string TReportTags::operator()(const std::string& TagName) const {
    std::string out;
    if (DesignedTag(FWeather, TagName, out)) return out;
    bool known;
    out = UnitTag(TagName, FUnits, known);
    if (known) return out;
    out = MonthTag(FWeather, TagName, known);
    if (known) return out;
    if (TagName == "note") {
        for (const auto& v : FValues)
            if (v.Missing) return std::string("&ndash;<sup>*</sup> ") + MissingNote + ".";
        return {};
    }
    for (const auto& v : FValues)
        if (v.Tag == TagName)
            return v.Missing ? "&ndash;<sup>*</sup>" : EscapeMarkup(FormatDesignValue(v, FUnits));
    return "???";
}

std::string ReportTag(const TWeather& w, const std::string& TagName, UnitSystem u) {
    return TReportTags(w, u)(TagName);
}

std::string DesignValuesTsv(const TWeather& w, UnitSystem u) {
    std::string out = "Design value\tValue\tUnit\n";
    for (const auto& v : DesignValues(w)) {
        out += Sanitised(v.Label) + "\t";
        if (v.Missing)
            out += std::string("\t") + MissingNote;
        else
            out += Sanitised(FormatDesignValue(v, u)) + "\t" + DesignValueUnit(v, u);
        out += "\n";
    }
    return out;
}

std::string SourceLine(const std::string& SourcesCsv, const std::string& WMONumber) {
    std::ifstream in(SourcesCsv, std::ios::binary);
    if (!in) return {};
    std::string line;
    std::vector<std::string> f;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        SplitRow(line, ',', f);
        if (f.size() >= 7 && f[3] == WMONumber && !WMONumber.empty())
            return "Source: " + AsUtf8(f[5]) + "; licence: " + AsUtf8(f[6]);
    }
    return {};
}

} // namespace aerolune
