/*
 * Turns a station's row and its extras into one ordered list of labelled values, and renders that
 * list as template tags of the HTML report or as tab-separated text. A table of sections, built
 * once, ties tags to row columns; DesignValues walks it, reads the columns through ValueOf and
 * slips the extra values in between. Numbers stay in SI in the list and are converted only when
 * formatted, so one list serves both unit systems. TReportTags keeps such a list and answers one
 * tag at a time, escaping text for HTML, while DesignValuesTsv writes the list out plain.
 */
#include "designvalues.h"

#include "dataset.h"
#include "fixedpoint.h"
#include "markupescape.h"

#include <array>
#include <cmath>
#include <fstream>
#include <type_traits>

namespace aerolune {

namespace {

// Indexed from 0, so month m is at m - 1; MonthNames is indexed by the month number itself.
const std::array<const char*, 12> MonthAbbrev = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const MissingNote = "not available for this station";

bool IsMissing(double v) { return v == MissingReal; }

// One value of the report: the template's tag and the row column it shows.
struct TReportEntry {
    // The name the template uses. TReportTags returns the first value with a matching tag, so a
    // repeated tag would hide the later one.
    std::string Tag;
    // An index into RowColumnTable.
    int Column;
};
struct TReportSection {
    const char* Name;
    std::vector<TReportEntry> Entries;
};

// The report's values, section by section, in the order the report lists
// them; the label, the kind and the decimals of each come with its column.
std::vector<TReportSection> MakeReportSections() {
    // Cooling and Monthly start empty and are filled below by position, as sections[2] and
    // sections[4], so a section inserted before them means changing those indexes. DesignValues
    // also compares the names "Extremes" and "Monthly" to place its extra values.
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
    // The percentages as they appear in tags: "04" stands for 0.4 %.
    const std::string ids[] = {"04", "1", "2"};
    auto& cooling = sections[2].Entries;
    // The field holds pairs, dry bulb then wet bulb. For i = 1 the tags are "c1db" and "c1wb",
    // from elements 2 and 3.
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
    // This field holds triples, so the step is 3: for i = 2 the tags "de2dp", "de2hr" and "de2db"
    // take elements 6, 7 and 8.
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
    // Tags count months from 1 and elements from 0. For m = 6 the tags "mdb7" and "mwb7" take
    // elements 12 and 13 of the pairs, and "mdr7" takes element 6 of the daily ranges.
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

// Built at the first call and shared from then on; callers get a reference to the one table, which
// is never changed afterwards.
const std::vector<TReportSection>& ReportSections() {
    static const std::vector<TReportSection> sections = MakeReportSections();
    return sections;
}

// The sign moves into the letter: -33.87 with "N" and "S" gives "33.87° S". Zero takes the
// positive letter.
std::string Position(double v, const char* pos, const char* neg) {
    return FormatFixed(std::fabs(v), 2) + "° " + (v >= 0 ? pos : neg);
}

// Empty for a number outside 1 to 12, which ValueOf then reports as missing.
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
    // The type of the field decides how it is read and which marker means missing; an integer
    // marker is replaced by MissingReal so that Number has only one.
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
    // Text is complete here; the kind of its column matters only for numbers.
    if (d.IsText) return d;
    switch (c.Kind) {
    case TValueKind::Latitude:
    case TValueKind::Longitude:
        d.IsText = true;
        // A missing coordinate gets a text here as well, but Missing stays set, and the formatting
        // functions test Missing before they use the text.
        d.Text = c.Kind == TValueKind::Latitude ? Position(d.Number, "N", "S")
                                                : Position(d.Number, "E", "W");
        break;
    case TValueKind::Month:
        d.IsText = true;
        d.Text = MonthText(static_cast<int>(d.Number));
        // Replaces the result of the marker test: a month that is present but out of range has no
        // name and counts as missing too.
        d.Missing = d.Text.empty();
        break;
    default:
        d.Q = QuantityOf(c.Kind);
        // A kind without a quantity is not converted, so its unit and decimals are fixed here and
        // stay the same in either unit system.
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
    // At least one and at most two characters may follow the prefix, which also keeps m from
    // overflowing below.
    if (tag.size() <= p.size() || tag.size() > p.size() + 2 || tag.compare(0, p.size(), p) != 0)
        return 0;
    int m = 0;
    for (std::size_t i = p.size(); i < tag.size(); ++i) {
        if (tag[i] < '0' || tag[i] > '9') return 0;
        m = m * 10 + (tag[i] - '0');
    }
    // A leading zero is refused, so a month has one spelling: with the prefix "mh", "mh7" gives 7,
    // while "mh07" and "mh13" give 0.
    if (tag[p.size()] == '0') return 0;
    return m >= 1 && m <= 12 ? m : 0;
}

// The tags of the first report page; SI values, markers shown as numbers.
bool DesignedTag(const TWeather& w, const std::string& t, std::string& out) {
    // One decimal whatever the unit system. These values bypass TDesignValue, so a missing one is
    // not turned into a dash.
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

// The flag known tells an unrecognised tag from one whose text happens to be empty; the caller
// goes on to the next group of tags only when it is false.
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
    // The coldest month is tested first, so it wins if both fields name the same month.
    if (int m = MonthOfTag(t, "mk"))
        return m == w.ColdMonth ? "coldest" : m == w.HotMonth ? "hottest" : "";
    if (int m = MonthOfTag(t, "mc"))
        return m == w.ColdMonth ? "cold" : m == w.HotMonth ? "hot" : "";
    known = false;
    return {};
}

// A value of the report that is not a column of the row.
TDesignValue ExtraValue(const char* section, const std::string& tag, const std::string& label) {
    TDesignValue d;
    d.Tag = tag;
    d.Section = section;
    d.Label = label;
    return d;
}

TDesignValue ExtraNumber(const char* section, const std::string& tag, const std::string& label,
                         Quantity q, double v, const std::string& whyMissing = {}) {
    // The reason is kept only for a missing value. Its presence later selects the dagger instead
    // of the asterisk, and so which note below the table explains the dash.
    TDesignValue d = ExtraValue(section, tag, label);
    d.Q = q;
    d.Number = v;
    d.Missing = IsMissing(v);
    if (d.Missing) d.MissingReason = whyMissing;
    return d;
}

// After the period: the data set and the first and last year (when known).
void DataSetValues(std::vector<TDesignValue>& values, const TReportExtras& x) {
    TDesignValue set = ExtraValue("Station", "dataset", "Data set");
    set.IsText = true;
    set.Text = DataSetTitle(x.Set);
    values.push_back(std::move(set));
    // Both years are needed for a span. Without them no "pspan" value exists, and TReportTags
    // gives an empty text for that tag.
    if (x.Years.First <= 0 || x.Years.Last <= 0) return;
    TDesignValue span = ExtraValue("Station", "pspan", "Years of data");
    span.IsText = true;
    span.Text = std::to_string(x.Years.First) + "\u2013" + std::to_string(x.Years.Last);
    values.push_back(std::move(span));
}

// After the extremes: their return-period values.
void ReturnPeriodValues(std::vector<TDesignValue>& values, const TReportExtras& x) {
    // The period becomes part of the tag: 5 years gives "xmax5" and "xmin5". All entries are
    // pushed even when missing, so the template's tags are always found.
    for (std::size_t i = 0; i < ReturnPeriods.size(); ++i) {
        const std::string n = std::to_string(ReturnPeriods[i]);
        values.push_back(ExtraNumber("Extremes", "xmax" + n,
                                     "Annual extreme maximum dry bulb, " + n +
                                         "-year return period",
                                     Quantity::Temperature, x.Returns.Max[i], x.Returns.MaxReason));
        values.push_back(ExtraNumber("Extremes", "xmin" + n,
                                     "Annual extreme minimum dry bulb, " + n +
                                         "-year return period",
                                     Quantity::Temperature, x.Returns.Min[i], x.Returns.MinReason));
    }
}

// The key values of a station in both data sets, each with its difference.
void ComparisonValues(std::vector<TDesignValue>& values, const TReportExtras& x) {
    // The prefixes keep the three values of one key apart. The difference is passed as a
    // TempDifference because a difference must not take the zero offset of a temperature when its
    // unit changes.
    for (const auto& c : x.Comparison) {
        values.push_back(ExtraNumber("Comparison", "ty_" + c.Tag, c.Label + ", typical year",
                                     Quantity::Temperature, c.TypicalYear));
        values.push_back(ExtraNumber("Comparison", "lt_" + c.Tag, c.Label + ", long term",
                                     Quantity::Temperature, c.LongTerm));
        values.push_back(ExtraNumber("Comparison", "df_" + c.Tag,
                                     c.Label + ", typical year minus long term",
                                     Quantity::TempDifference, c.Difference()));
    }
}

// A difference with its sign: "+1.4", "-0.3", "0.0".
std::string SignedDifference(double d, UnitSystem u) {
    const std::string text = FormatValue(Quantity::TempDifference, d, u);
    // The plus sign depends on the rounded text as well: a difference of 0.04 that is formatted as
    // "0.0" consists only of zeros and the point, and so gets no sign. A negative one brings its
    // own minus.
    return d > 0 && text.find_first_not_of("0.") != std::string::npos ? "+" + text : text;
}

// The comparison as a section of the report page, in the page's own classes.
std::string ComparisonHtml(const TReportExtras& x, UnitSystem u) {
    if (x.Comparison.empty()) return {};
    const std::string unit = EscapeMarkup(UnitLabel(Quantity::Temperature, u));
    const std::string diffUnit = EscapeMarkup(UnitLabel(Quantity::TempDifference, u));
    // Inserts its argument as it stands, so callers escape real text first. The dash entity must
    // go in unescaped, or the page would show its source characters.
    auto cell = [](const std::string& v) { return "<td class=\"v\">" + v + "</td>"; };
    auto value = [&](double v) {
        return cell(IsMissing(v) ? "&ndash;"
                                 : EscapeMarkup(FormatValue(Quantity::Temperature, v, u)));
    };
    std::string html = "<p class=\"sec\">Typical year beside long term</p>\n<table>\n"
                       "<tr><th class=\"l\"></th><th>Typical year</th><th>Long term</th>"
                       "<th>Difference</th><th></th></tr>\n";
    // One row per compared value. The label comes from the column table and is escaped like the
    // numbers; the last cell holds the temperature unit, while the unit of the difference is named
    // in the note below the table.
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
    // The first entry stands for all four: ReturnValues either fills the whole array or leaves it
    // all missing.
    const std::string mx = IsMissing(x.Returns.Max[0]) ? x.Returns.MaxReason : "";
    const std::string mn = IsMissing(x.Returns.Min[0]) ? x.Returns.MinReason : "";
    std::string why;
    // Equal reasons are given once, which also covers the case where both are empty. The prefixes
    // "maximum" and "minimum" appear only when both are missing for different reasons.
    if (mx == mn || mn.empty())
        why = mx;
    else if (mx.empty())
        why = mn;
    else
        why = "maximum: " + mx + "; minimum: " + mn;
    if (why.empty()) return {};
    return "<p class=\"note\">&ndash;<sup>&dagger;</sup> " + EscapeMarkup(why) + ".</p>";
}

// A tab or line break inside a field would shift the columns or split the row of the tab-separated
// output, so each becomes a space.
std::string Sanitised(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

} // namespace

std::vector<TDesignValue> DesignValues(const TWeather& w, const TReportExtras& Extras) {
    std::vector<TDesignValue> values;
    for (const TReportSection& s : ReportSections()) {
        // A string_view makes the comparisons below compare characters; two const char pointers
        // would compare addresses.
        const std::string_view section = s.Name;
        // The comparison goes in ahead of the monthly values, and the return periods follow the
        // last entry of Extremes, so the list order is the order of the TSV rows.
        if (section == "Monthly") ComparisonValues(values, Extras);
        for (const TReportEntry& e : s.Entries) {
            values.push_back(ValueOf(w, RowColumnTable[static_cast<std::size_t>(e.Column)], e, s.Name));
            // Placed inside the loop so that the data set and the span of years directly follow
            // the period.
            if (e.Tag == "period") DataSetValues(values, Extras);
        }
        if (section == "Extremes") ReturnPeriodValues(values, Extras);
    }
    return values;
}

std::string FormatDesignValue(const TDesignValue& v, UnitSystem u) {
    // Missing has to be tested first, since a missing value may still carry a text or a marker
    // number. The result is plain text; a caller that writes HTML escapes it.
    if (v.Missing) return {};
    if (v.IsText) return v.Text;
    if (v.Q) return FormatValue(*v.Q, v.Number, u);
    return FormatFixed(v.Number, v.FixedDecimals);
}

// Depends on the kind of value and not on Missing, so a missing number still has its unit.
std::string DesignValueUnit(const TDesignValue& v, UnitSystem u) {
    if (v.IsText) return {};
    if (v.Q) return UnitLabel(*v.Q, u);
    return v.FixedUnit;
}

// The list is made once from the parameters, not from the members beside it, so it does not depend
// on the order in which the class declares them.
TReportTags::TReportTags(const TWeather& w, UnitSystem u, const TReportExtras& Extras)
    : FWeather(w), FUnits(u), FExtras(Extras), FValues(DesignValues(w, Extras)) {}

// The groups are asked in a fixed order and the first that knows the tag answers, so a report
// value given a tag from an earlier group would never be reached. Origin is returned as it is,
// without escaping.
std::string TReportTags::operator()(const std::string& TagName) const {
    if (TagName == "origin") return Origin;
    std::string out;
    if (DesignedTag(FWeather, TagName, out)) return out;
    bool known;
    out = UnitTag(TagName, FUnits, known);
    if (known) return out;
    out = MonthTag(FWeather, TagName, known);
    if (known) return out;
    if (TagName == "note") {
        // The asterisk note appears only if some value carries an asterisk. Values with a reason
        // use the dagger, explained by "rpnote", and the comparison table explains its dashes in
        // its own note.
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
        // The span of years is shown in brackets after the period, and the brackets belong to the
        // value so that nothing is left behind when the span is absent.
        return TagName == "pspan" ? "(" + text + ")" : text;
    }
    if (TagName == "pspan") return {};
    return "???";
}

// Builds the whole list of values to answer a single tag, and takes the default extras. For many
// tags of one station, make one TReportTags and call it repeatedly.
std::string ReportTag(const TWeather& w, const std::string& TagName, UnitSystem u) {
    return TReportTags(w, u)(TagName);
}

std::string DesignValuesTsv(const TWeather& w, UnitSystem u, const TReportExtras& Extras) {
    std::string out = "Design value\tValue\tUnit\n";
    for (const auto& v : DesignValues(w, Extras)) {
        out += Sanitised(v.Label) + "\t";
        // A missing value leaves the second column empty and puts the reason in the third, where
        // the unit would stand, so each row keeps three columns.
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
        // Matches the number exactly, without trimming, and an empty number matches nothing, not
        // even a row whose own field is empty. Rows with fewer than seven fields are passed over,
        // since source and licence are the sixth and seventh.
        if (f.size() >= 7 && f[3] == WMONumber && !WMONumber.empty())
            return "Source: " + AsUtf8(f[5]) + "; licence: " + AsUtf8(f[6]);
    }
    return {};
}

} // namespace aerolune
