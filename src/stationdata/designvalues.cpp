#include "designvalues.h"

#include "dataset.h"
#include "fixedpoint.h"
#include "markupescape.h"

#include <array>
#include <cmath>
#include <fstream>

namespace aerolune {

namespace {

const std::array<const char*, 12> MonthAbbrev = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const MissingNote = "not available for this station";

bool IsMissing(double v) { return v == MissingReal; }

class TBuilder {
  public:
    std::vector<TDesignValue> Values;
    std::string Section;

    void Num(const char* tag, const std::string& label, Quantity q, double v,
             const std::string& whyMissing = {}) {
        TDesignValue d = Base(tag, label);
        d.Q = q;
        d.Number = v;
        d.Missing = IsMissing(v);
        if (d.Missing) d.MissingReason = whyMissing;
        Values.push_back(std::move(d));
    }
    void Plain(const char* tag, const std::string& label, double v, const char* unit,
               int decimals, bool missing) {
        TDesignValue d = Base(tag, label);
        d.Number = v;
        d.FixedUnit = unit;
        d.FixedDecimals = decimals;
        d.Missing = missing;
        Values.push_back(std::move(d));
    }
    void Text(const char* tag, const std::string& label, const std::string& text, bool missing) {
        TDesignValue d = Base(tag, label);
        d.IsText = true;
        d.Text = AsUtf8(text);
        d.Missing = missing || text.empty();
        Values.push_back(std::move(d));
    }

  private:
    TDesignValue Base(const char* tag, const std::string& label) const {
        TDesignValue d;
        d.Tag = tag;
        d.Section = Section;
        d.Label = label;
        return d;
    }
};

std::string Position(double v, const char* pos, const char* neg) {
    return FormatFixed(std::fabs(v), 2) + "° " + (v >= 0 ? pos : neg);
}

std::string MonthText(int m) {
    return m >= 1 && m <= 12 ? MonthNames[static_cast<std::size_t>(m)] : "";
}

void StationValues(TBuilder& b, const TWeather& w, const TReportExtras& x) {
    b.Section = "Station";
    b.Text("name", "Station", w.Station, false);
    b.Text("prov", "State or province", w.ProvState, false);
    b.Text("ctry", "Country", w.Country, false);
    b.Text("wmo", "WMO number", w.WMONumber, false);
    b.Text("latitude", "Latitude", Position(w.Latitude, "N", "S"), IsMissing(w.Latitude));
    b.Text("longitude", "Longitude", Position(w.Longitude, "E", "W"), IsMissing(w.Longitude));
    b.Num("elev", "Elevation", Quantity::Elevation,
          w.Elevation == MissingInt ? MissingReal : static_cast<double>(w.Elevation));
    b.Num("stdp", "Standard pressure at elevation", Quantity::Pressure, w.StdP);
    b.Text("tz", "Time zone", w.TimeZone, false);
    b.Plain("period", "Period of data", w.Period, "years", 0, w.Period == MissingInt);
    b.Text("dataset", "Data set", DataSetTitle(x.Set), false);
    if (x.Years.First > 0 && x.Years.Last > 0)
        b.Text("pspan", "Years of data",
               std::to_string(x.Years.First) + "\u2013" + std::to_string(x.Years.Last), false);
    b.Text("coldm", "Coldest month", MonthText(w.ColdMonth), false);
    b.Text("hotm", "Hottest month", MonthText(w.HotMonth), false);
}

void HeatingValues(TBuilder& b, const TWeather& w) {
    b.Section = "Heating";
    b.Num("h996", "Heating dry bulb 99.6 %", Quantity::Temperature, w.HeatingDB[0]);
    b.Num("h99", "Heating dry bulb 99 %", Quantity::Temperature, w.HeatingDB[1]);
    const char* pct[] = {"99.6", "99"};
    const char* tags[][3] = {{"hu996dp", "hu996hr", "hu996db"}, {"hu99dp", "hu99hr", "hu99db"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string p = pct[i];
        b.Num(tags[i][0], "Humidification dew point " + p + " %", Quantity::Temperature,
              w.HumidDPDBHR[3 * i]);
        b.Num(tags[i][1], "Humidity ratio at " + p + " % dew point", Quantity::HumidityRatio,
              w.HumidDPDBHR[3 * i + 1]);
        b.Num(tags[i][2], "Mean coincident dry bulb at " + p + " % dew point",
              Quantity::Temperature, w.HumidDPDBHR[3 * i + 2]);
    }
    b.Num("cmws04", "Coldest month wind speed 0.4 %", Quantity::WindSpeed, w.ColdMonthWS[0]);
    b.Num("cmdb04", "Mean coincident dry bulb at 0.4 % wind", Quantity::Temperature,
          w.ColdMonthWS[1]);
    b.Num("cmws1", "Coldest month wind speed 1 %", Quantity::WindSpeed, w.ColdMonthWS[2]);
    b.Num("cmdb1", "Mean coincident dry bulb at 1 % wind", Quantity::Temperature,
          w.ColdMonthWS[3]);
    b.Num("hmcws", "Mean coincident wind speed at 99.6 % dry bulb", Quantity::WindSpeed,
          w.HeatingMCWS[0]);
    b.Plain("hpcwd", "Prevailing coincident wind direction at 99.6 % dry bulb", w.HeatingMCWS[1],
            "°", 0, IsMissing(w.HeatingMCWS[1]));
}

void CoolingValues(TBuilder& b, const TWeather& w) {
    b.Section = "Cooling";
    const char* pct[] = {"0.4", "1", "2"};
    const char* ids[] = {"04", "1", "2"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string p = pct[i], id = ids[i];
        b.Num(("c" + id + "db").c_str(), "Cooling dry bulb " + p + " %", Quantity::Temperature,
              w.CoolingDBWB[2 * i]);
        b.Num(("c" + id + "wb").c_str(), "Mean coincident wet bulb at " + p + " % dry bulb",
              Quantity::Temperature, w.CoolingDBWB[2 * i + 1]);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string p = pct[i], id = ids[i];
        b.Num(("ev" + id + "wb").c_str(), "Evaporation wet bulb " + p + " %",
              Quantity::Temperature, w.EvapWBDB[2 * i]);
        b.Num(("ev" + id + "db").c_str(), "Mean coincident dry bulb at " + p + " % wet bulb",
              Quantity::Temperature, w.EvapWBDB[2 * i + 1]);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string p = pct[i], id = ids[i];
        b.Num(("de" + id + "dp").c_str(), "Dehumidification dew point " + p + " %",
              Quantity::Temperature, w.DehDPDBHR[3 * i]);
        b.Num(("de" + id + "hr").c_str(), "Humidity ratio at " + p + " % dew point",
              Quantity::HumidityRatio, w.DehDPDBHR[3 * i + 1]);
        b.Num(("de" + id + "db").c_str(), "Mean coincident dry bulb at " + p + " % dew point",
              Quantity::Temperature, w.DehDPDBHR[3 * i + 2]);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string p = pct[i], id = ids[i];
        b.Num(("en" + id).c_str(), "Enthalpy " + p + " %", Quantity::Enthalpy,
              w.EnthalpyDB[2 * i]);
        b.Num(("en" + id + "db").c_str(), "Mean coincident dry bulb at " + p + " % enthalpy",
              Quantity::Temperature, w.EnthalpyDB[2 * i + 1]);
    }
    b.Num("cmcws", "Mean coincident wind speed at 0.4 % dry bulb", Quantity::WindSpeed,
          w.CoolingMCWS[0]);
    b.Plain("cpcwd", "Prevailing coincident wind direction at 0.4 % dry bulb", w.CoolingMCWS[1],
            "°", 0, IsMissing(w.CoolingMCWS[1]));
    b.Num("hmr", "Hottest month mean daily range", Quantity::TempDifference, w.HotMonthRange);
}

void ExtremeValues(TBuilder& b, const TWeather& w, const TReportExtras& x) {
    b.Section = "Extremes";
    b.Num("xws1", "Extreme wind speed 1 %", Quantity::WindSpeed, w.ExtremeWS[0]);
    b.Num("xws25", "Extreme wind speed 2.5 %", Quantity::WindSpeed, w.ExtremeWS[1]);
    b.Num("xws5", "Extreme wind speed 5 %", Quantity::WindSpeed, w.ExtremeWS[2]);
    b.Num("xdbmax", "Extreme annual dry bulb, mean of maxima", Quantity::Temperature,
          w.ExtremeDB[0]);
    b.Num("xdbmin", "Extreme annual dry bulb, mean of minima", Quantity::Temperature,
          w.ExtremeDB[1]);
    b.Num("xdbmaxsd", "Extreme annual dry bulb, standard deviation of maxima",
          Quantity::TempDifference, w.ExtremeDB[2]);
    b.Num("xdbminsd", "Extreme annual dry bulb, standard deviation of minima",
          Quantity::TempDifference, w.ExtremeDB[3]);
    b.Num("xwb", "Highest wet bulb", Quantity::Temperature, w.ExtremeMaxWB);
    for (std::size_t i = 0; i < ReturnPeriods.size(); ++i) {
        const std::string n = std::to_string(ReturnPeriods[i]);
        b.Num(("xmax" + n).c_str(), "Annual extreme maximum dry bulb, " + n + "-year return period",
              Quantity::Temperature, x.Returns.Max[i], x.Returns.MaxReason);
        b.Num(("xmin" + n).c_str(), "Annual extreme minimum dry bulb, " + n + "-year return period",
              Quantity::Temperature, x.Returns.Min[i], x.Returns.MinReason);
    }
}

// The key values of a station in both data sets, each with its difference.
void ComparisonValues(TBuilder& b, const TReportExtras& x) {
    b.Section = "Comparison";
    for (const auto& c : x.Comparison) {
        b.Num(("ty_" + c.Tag).c_str(), c.Label + ", typical year", Quantity::Temperature,
              c.TypicalYear);
        b.Num(("lt_" + c.Tag).c_str(), c.Label + ", long term", Quantity::Temperature, c.LongTerm);
        b.Num(("df_" + c.Tag).c_str(), c.Label + ", typical year minus long term",
              Quantity::TempDifference, c.Difference());
    }
}

void MonthlyValues(TBuilder& b, const TWeather& w) {
    b.Section = "Monthly";
    for (std::size_t m = 0; m < 12; ++m) {
        const std::string n = std::to_string(m + 1);
        const std::string month = MonthNames[m + 1];
        b.Num(("mdb" + n).c_str(), month + " dry bulb 2 %", Quantity::Temperature,
              w.MonthlyDBWB[2 * m]);
        b.Num(("mwb" + n).c_str(), month + " mean coincident wet bulb at 2 % dry bulb",
              Quantity::Temperature, w.MonthlyDBWB[2 * m + 1]);
        b.Num(("mwbw" + n).c_str(), month + " wet bulb 2 %", Quantity::Temperature,
              w.MonthlyWBDB[2 * m]);
        b.Num(("mwbdb" + n).c_str(), month + " mean coincident dry bulb at 2 % wet bulb",
              Quantity::Temperature, w.MonthlyWBDB[2 * m + 1]);
        b.Num(("mdr" + n).c_str(), month + " mean daily range", Quantity::TempDifference,
              w.DailyRange[m]);
    }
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

// A difference with its sign: "+1.4", "-0.3", "0.0".
std::string SignedDifference(double d, UnitSystem u) {
    const std::string text = FormatValue(Quantity::TempDifference, d, u);
    return d > 0 && text.find_first_not_of("0.") != std::string::npos ? "+" + text : text;
}

// The comparison as a section of the report page, in the page's own classes.
std::string ComparisonHtml(const TReportExtras& x, UnitSystem u) {
    if (x.Comparison.empty()) return {};
    const std::string unit = EscapeMarkup(UnitLabel(Quantity::Temperature, u));
    const std::string diffUnit = EscapeMarkup(UnitLabel(Quantity::TempDifference, u));
    auto cell = [](const std::string& v) { return "<td class=\"v\">" + v + "</td>"; };
    auto value = [&](double v) {
        return cell(IsMissing(v) ? "&ndash;"
                                 : EscapeMarkup(FormatValue(Quantity::Temperature, v, u)));
    };
    std::string html = "<p class=\"sec\">Typical year beside long term</p>\n<table>\n"
                       "<tr><th class=\"l\"></th><th>Typical year</th><th>Long term</th>"
                       "<th>Difference</th><th></th></tr>\n";
    for (const auto& c : x.Comparison) {
        const double d = c.Difference();
        html += "<tr><td class=\"l\">" + EscapeMarkup(c.Label) + "</td>" + value(c.TypicalYear) +
                value(c.LongTerm) +
                cell(IsMissing(d) ? "&ndash;" : EscapeMarkup(SignedDifference(d, u))) +
                "<td class=\"u\">" + unit + "</td></tr>\n";
    }
    html += "</table>\n<p class=\"note\">Difference: the typical year minus the long-term "
            "record, in " +
            diffUnit + "; &ndash; where either set lacks the value.</p>";
    return html;
}

// Why return-period values are missing, as a note below them; empty when
// none is.
std::string ReturnPeriodNote(const TReportExtras& x) {
    const std::string mx = IsMissing(x.Returns.Max[0]) ? x.Returns.MaxReason : "";
    const std::string mn = IsMissing(x.Returns.Min[0]) ? x.Returns.MinReason : "";
    std::string why;
    if (mx == mn || mn.empty())
        why = mx;
    else if (mx.empty())
        why = mn;
    else
        why = "maximum: " + mx + "; minimum: " + mn;
    if (why.empty()) return {};
    return "<p class=\"note\">&ndash;<sup>&dagger;</sup> " + EscapeMarkup(why) + ".</p>";
}

std::string Sanitised(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

} // namespace

std::vector<TDesignValue> DesignValues(const TWeather& w, const TReportExtras& Extras) {
    TBuilder b;
    StationValues(b, w, Extras);
    HeatingValues(b, w);
    CoolingValues(b, w);
    ExtremeValues(b, w, Extras);
    ComparisonValues(b, Extras);
    MonthlyValues(b, w);
    return std::move(b.Values);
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

TReportTags::TReportTags(const TWeather& w, UnitSystem u, const TReportExtras& Extras)
    : FWeather(w), FUnits(u), FExtras(Extras), FValues(DesignValues(w, Extras)) {}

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
            if (v.Missing && v.MissingReason.empty() && v.Section != "Comparison")
                return std::string("&ndash;<sup>*</sup> ") + MissingNote + ".";
        return {};
    }
    if (TagName == "rpnote") return ReturnPeriodNote(FExtras);
    if (TagName == "compare") return ComparisonHtml(FExtras, FUnits);
    for (const auto& v : FValues) {
        if (v.Tag != TagName) continue;
        if (v.Missing)
            return v.MissingReason.empty() ? "&ndash;<sup>*</sup>" : "&ndash;<sup>&dagger;</sup>";
        const std::string text = EscapeMarkup(FormatDesignValue(v, FUnits));
        return TagName == "pspan" ? "(" + text + ")" : text;
    }
    if (TagName == "pspan") return {};
    return "???";
}

std::string ReportTag(const TWeather& w, const std::string& TagName, UnitSystem u) {
    return TReportTags(w, u)(TagName);
}

std::string DesignValuesTsv(const TWeather& w, UnitSystem u, const TReportExtras& Extras) {
    std::string out = "Design value\tValue\tUnit\n";
    for (const auto& v : DesignValues(w, Extras)) {
        out += Sanitised(v.Label) + "\t";
        if (v.Missing)
            out += "\t" + Sanitised(v.MissingReason.empty() ? MissingNote : v.MissingReason);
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
