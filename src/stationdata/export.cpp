// The text listing and the XML document of the station record: one key and
// value per line, the keys being the record's field names, in row order.

#include "fixedpoint.h"
#include "markupescape.h"
#include "weather.h"

#include <type_traits>

namespace aerolune {

namespace {

// The month's name for 1 to 12; any other number is written as it is.
std::string MonthName(int Month) {
    if (Month >= 1 && Month <= 12) return MonthNames[static_cast<std::size_t>(Month)];
    return FormatInt(Month);
}

// The value forms: a text as it is, an Integer "%d" (a month by its name
// where monthNames is set; a length, the elevation, as a real), a Double
// "%0.1f", an array of Doubles each "%0.1f", joined by ", ".
std::string Value(const TStationRecord& r, TRecordField f, bool monthNames) {
    const TValueKind kind = FirstColumnOf(f).Kind;
    return VisitField(r, f, [kind, monthNames](const auto& v) -> std::string {
        using T = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
            return v;
        } else if constexpr (std::is_same_v<T, int>) {
            if (kind == TValueKind::Length) return FormatFixed(v, 1);
            if (kind == TValueKind::Month && monthNames) return MonthName(v);
            return FormatInt(v);
        } else if constexpr (std::is_same_v<T, double>) {
            return FormatFixed(v, 1);
        } else {
            std::string s;
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i > 0) s += ", ";
                s += FormatFixed(v[i], 1);
            }
            return s;
        }
    });
}

TRecordField FieldAt(int i) {
    return static_cast<TRecordField>(i);
}

} // namespace

void TWeather::ExportText(std::vector<std::string>& Lines) const {
    Lines.clear();
    // The listing leaves out the region, which the cursor shows.
    for (int i = 0; i < RecordFieldCount; ++i)
        if (FieldAt(i) != TRecordField::Region)
            Lines.push_back(std::string(FieldName(FieldAt(i))) + " = " +
                            Value(*this, FieldAt(i), true));
}

void TWeather::ExportXML(std::vector<std::string>& Lines) const {
    Lines.clear();
    Lines.push_back("<climate>");
    for (int i = 0; i < RecordFieldCount; ++i) {
        const std::string key = FieldName(FieldAt(i));
        std::string v = Value(*this, FieldAt(i), false);
        if (FirstColumnOf(FieldAt(i)).Kind == TValueKind::Text) v = EscapeXml(v);
        Lines.push_back("<" + key + ">" + v + "</" + key + ">");
    }
    Lines.push_back("</climate>");
}

} // namespace aerolune
