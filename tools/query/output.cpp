#include "output.h"

#include "fixedpoint.h"
#include "markupescape.h"
#include "numconv.h"
#include "units.h"

#include <nlohmann/json.hpp>

#include <type_traits>

using namespace aerolune;
using Json = nlohmann::ordered_json;

namespace {

// A real as the listing writes it ("%0.1f"), as a JSON number.
Json Real(double v) {
    double rounded = 0;
    TryStrToFloat(FormatFixed(v, 1), rounded);
    return rounded;
}

Json Text(const std::string& s) {
    return AsUtf8(s);
}

std::string Group(const aerolune::TDayProfile& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i > 0) s += ", ";
        s += FormatFixed(v[i], 1);
    }
    return s;
}

// The JSON numbers of one output: SI as the listing writes them, or the
// chosen unit system rounded as its tables print it. A missing-value marker
// stays the marker.
class TJsonNumbers {
  public:
    explicit TJsonNumbers(std::optional<UnitSystem> units) : FUnits(units) {}

    Json operator()(Quantity q, double v) const {
        if (!Converts() || v == MissingReal) return Real(v);
        double rounded = 0;
        TryStrToFloat(FormatValue(q, v, *FUnits), rounded);
        return rounded;
    }
    // A number of a column of this kind; a kind without quantity (a
    // position, a direction, the offset from UTC) is the same in every
    // unit system.
    Json operator()(TValueKind kind, double v) const {
        const auto q = QuantityOf(kind);
        return q ? (*this)(*q, v) : Real(v);
    }
    // A whole number of a column of this kind: converted ones (the
    // elevation) stay whole in the other unit system.
    Json operator()(TValueKind kind, int v) const {
        const auto q = QuantityOf(kind);
        if (!q || !Converts() || v == MissingInt) return v;
        return static_cast<long long>((*this)(*q, static_cast<double>(v)).get<double>());
    }

    bool Converts() const { return FUnits && *FUnits != UnitSystem::SI; }
    std::optional<UnitSystem> Units() const { return FUnits; }

  private:
    std::optional<UnitSystem> FUnits;
};

// "Units": the system and the label of every quantity the object holds.
Json UnitsJson(UnitSystem u) {
    Json j;
    j["System"] = UnitSystemName(u);
    const std::pair<const char*, Quantity> names[] = {
        {"Temperature", Quantity::Temperature}, {"TemperatureDifference", Quantity::TempDifference},
        {"Elevation", Quantity::Elevation},     {"Pressure", Quantity::Pressure},
        {"WindSpeed", Quantity::WindSpeed},     {"HumidityRatio", Quantity::HumidityRatio},
        {"Enthalpy", Quantity::Enthalpy},       {"Distance", Quantity::Distance},
    };
    for (const auto& [name, q] : names)
        j[name] = UnitLabel(q, u);
    j["WindDirection"] = "degrees";
    return j;
}

// The record's fields under the keys of the XML document, in row order;
// every number in the unit system of n by the kind of its column.
Json StationJson(const TWeather& w, const TJsonNumbers& n) {
    Json j;
    for (int i = 0; i < RecordFieldCount; ++i) {
        const auto f = static_cast<TRecordField>(i);
        const auto first = static_cast<std::size_t>(ColumnOf(f));
        j[FieldName(f)] = VisitField(w, f, [&n, first](const auto& v) -> Json {
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return Text(v);
            } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double>) {
                return n(RowColumnTable[first].Kind, v);
            } else {
                Json a = Json::array();
                for (std::size_t k = 0; k < v.size(); ++k)
                    a.push_back(n(RowColumnTable[first + k].Kind, v[k]));
                return a;
            }
        });
    }
    return j;
}

// A number as text, as a JSON number.
Json Number(const std::string& text) {
    double v = 0;
    TryStrToFloat(text, v);
    return v;
}

// One column's value for "values": a text, or a number in the unit system u
// rounded as its tables print it (in SI with the decimals of the row); null
// for a number that is missing or a month outside 1 to 12.
Json LabelledValue(const TWeather& w, const TRowColumn& c, UnitSystem u) {
    const auto q = QuantityOf(c.Kind);
    auto number = [&](double v) -> Json {
        if (v == MissingReal) return nullptr;
        return Number(q ? FormatValue(*q, v, u) : FormatColumnValue(c, v));
    };
    return VisitField(w, c.Field, [&](const auto& v) -> Json {
        using T = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
            return Text(v);
        } else if constexpr (std::is_same_v<T, int>) {
            if (v == MissingInt || (c.Kind == TValueKind::Month && (v < 1 || v > 12)))
                return nullptr;
            if (!q) return v;
            return static_cast<long long>(number(static_cast<double>(v)).template get<double>());
        } else if constexpr (std::is_same_v<T, double>) {
            return number(v);
        } else {
            return number(v[static_cast<std::size_t>(c.Element)]);
        }
    });
}

// "values": every column of the row in row order with its key, label, value
// and unit in the unit system u.
Json ValuesJson(const TWeather& w, UnitSystem u) {
    Json a = Json::array();
    for (const TRowColumn& c : RowColumnTable) {
        Json e;
        e["key"] = c.Key;
        e["label"] = c.Label;
        e["value"] = LabelledValue(w, c, u);
        e["unit"] = KindUnit(c.Kind, u);
        a.push_back(std::move(e));
    }
    return a;
}

void WriteLines(std::ostream& out, const std::vector<std::string>& lines) {
    for (const auto& l : lines)
        out << l << '\n';
}

} // namespace

void WriteStation(std::ostream& out, TFormat format, const TWeather& w, const double* distance,
                  std::optional<UnitSystem> units) {
    std::vector<std::string> lines;
    switch (format) {
    case TFormat::ftText:
        w.ExportText(lines);
        if (distance) lines.push_back("Distance = " + FormatFixed(*distance, 1) + " km");
        WriteLines(out, lines);
        break;
    case TFormat::ftXml:
        w.ExportXML(lines);
        if (distance)
            lines.insert(lines.end() - 1, "<Distance>" + FormatFixed(*distance, 1) + "</Distance>");
        WriteLines(out, lines);
        break;
    case TFormat::ftJson: {
        const TJsonNumbers n(units);
        Json j = StationJson(w, n);
        if (distance) j["Distance"] = n(Quantity::Distance, *distance);
        if (units) j["Units"] = UnitsJson(*units);
        j["values"] = ValuesJson(w, units.value_or(UnitSystem::SI));
        out << j.dump(2) << '\n';
        break;
    }
    }
}

void WriteList(std::ostream& out, TFormat format, const std::string& itemKey,
               const std::vector<std::string>& items) {
    switch (format) {
    case TFormat::ftText:
        WriteLines(out, items);
        break;
    case TFormat::ftXml: {
        const std::string root = itemKey == "Country" ? "countries" : "stations";
        out << "<" << root << ">\n";
        for (const auto& s : items)
            out << "<" << itemKey << ">" << EscapeXml(s) << "</" << itemKey << ">\n";
        out << "</" << root << ">\n";
        break;
    }
    case TFormat::ftJson: {
        Json a = Json::array();
        for (const auto& s : items)
            a.push_back(Text(s));
        out << a.dump(2) << '\n';
        break;
    }
    }
}

void WriteProfile(std::ostream& out, TFormat format, const TWeather& w, int month,
                  const TDayProfile& db, const TDayProfile& wb, std::optional<UnitSystem> units) {
    const std::string monthName = MonthNames[static_cast<std::size_t>(month + 1)];
    switch (format) {
    case TFormat::ftText:
        out << "Station = " << w.Station << '\n'
            << "WMONumber = " << w.WMONumber << '\n'
            << "Month = " << monthName << '\n'
            << "DryBulb = " << Group(db) << '\n'
            << "WetBulb = " << Group(wb) << '\n';
        break;
    case TFormat::ftXml:
        out << "<profile>\n"
            << "<Station>" << EscapeXml(w.Station) << "</Station>\n"
            << "<WMONumber>" << EscapeXml(w.WMONumber) << "</WMONumber>\n"
            << "<Month>" << month + 1 << "</Month>\n"
            << "<DryBulb>" << Group(db) << "</DryBulb>\n"
            << "<WetBulb>" << Group(wb) << "</WetBulb>\n"
            << "</profile>\n";
        break;
    case TFormat::ftJson: {
        Json j;
        j["Station"] = Text(w.Station);
        j["WMONumber"] = Text(w.WMONumber);
        j["Month"] = month + 1;
        j["DryBulb"] = Json::array();
        j["WetBulb"] = Json::array();
        const TJsonNumbers n(units);
        for (std::size_t h = 0; h < db.size(); ++h) {
            j["DryBulb"].push_back(n(Quantity::Temperature, db[h]));
            j["WetBulb"].push_back(n(Quantity::Temperature, wb[h]));
        }
        if (units) j["Units"] = UnitsJson(*units);
        out << j.dump(2) << '\n';
        break;
    }
    }
}

void WriteMatches(std::ostream& out, TFormat format,
                  const std::vector<const TStationRef*>& matches) {
    switch (format) {
    case TFormat::ftText:
        for (const auto* m : matches)
            out << m->WMONumber << '\t' << m->Station << '\t' << m->ProvState << '\t'
                << m->Country << '\n';
        break;
    case TFormat::ftXml:
        out << "<matches>\n";
        for (const auto* m : matches)
            out << "<match><Region>" << m->Region << "</Region><Row>" << m->RecNo
                << "</Row><WMONumber>" << EscapeMarkup(m->WMONumber) << "</WMONumber><Station>"
                << EscapeMarkup(m->Station) << "</Station><ProvState>"
                << EscapeMarkup(m->ProvState) << "</ProvState><Country>"
                << EscapeMarkup(m->Country) << "</Country></match>\n";
        out << "</matches>\n";
        break;
    case TFormat::ftJson: {
        Json a = Json::array();
        for (const auto* m : matches) {
            Json j;
            j["Region"] = m->Region;
            j["Row"] = m->RecNo;
            j["WMONumber"] = m->WMONumber;
            j["Station"] = m->Station;
            j["ProvState"] = m->ProvState;
            j["Country"] = m->Country;
            a.push_back(j);
        }
        out << a.dump(2) << '\n';
        break;
    }
    }
}
