/*
 * Writes a station record as one comma-separated row. FormatRow goes through the column table in
 * order, and for each column VisitField passes the record's field to the Cell overload for its
 * type, which turns it into text.
 */
#include "rowwriter.h"

#include "fixedpoint.h"
#include "rowcolumns.h"

#include <cmath>

namespace aerolune::design {

namespace {
// What a value that could not be had is written as (the missing-value marker).
const char* const MissingText = "-99.9";

std::string Num(const TRowColumn& c, double v) {
    return std::isnan(v) || v == MissingReal ? std::string(MissingText) : FormatColumnValue(c, v);
}

// Column c of the record, whose field is `field`.
std::string Cell(const TRowColumn&, const std::string& field) {
    return CleanText(field);
}
std::string Cell(const TRowColumn& c, int field) {
    if (c.Kind == TValueKind::Month && (field < 1 || field > 12)) return FormatInt(MissingInt);
    return FormatInt(field);
}
std::string Cell(const TRowColumn& c, double field) {
    return Num(c, field);
}
template <std::size_t N> std::string Cell(const TRowColumn& c, const std::array<double, N>& field) {
    return Num(c, field[static_cast<std::size_t>(c.Element)]);
}
} // namespace

std::string CleanText(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char ch : text) {
        // With a signed char, the bytes of UTF-8 letters would be negative and count as blanks
        // below.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 32 || ch == ',') {
            // A blank is only noted here and written before the next kept character, so none
            // appears at either end: " a,, b " gives "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += ch;
    }
    return out;
}

std::string StationNameOf(const std::string& city) {
    std::string s = city;
    for (char& c : s)
        if (c == '.' || c == '_') c = ' ';
    return CleanText(s);
}

std::string TimeZoneCode(double utcOffset) {
    // Rounding to whole minutes comes first, and the sign is then split off: -9.5 hours is -570
    // minutes, giving 9 and 30.
    const long minutes = std::lround(utcOffset * 60.0);
    std::string s = "UTC";
    if (minutes == 0) return s;
    const long a = std::labs(minutes);
    s += minutes < 0 ? '-' : '+';
    s += FormatInt(a / 60);
    if (a % 60 != 0) {
        s += ':';
        if (a % 60 < 10) s += '0';
        s += FormatInt(a % 60);
    }
    return s;
}

int WholeMetres(double elevation) {
    // nearbyint follows the current rounding mode; the default one takes 2.5 to 2 and 3.5 to 4.
    return static_cast<int>(std::nearbyint(elevation));
}

std::string FormatRow(const TStationRecord& r) {
    std::string s;
    s.reserve(700);
    for (const TRowColumn& c : RowColumnTable) {
        if (c.Column > 0) s += ',';
        s += VisitField(r, c.Field, [&c](const auto& field) { return Cell(c, field); });
    }
    return s;
}

} // namespace aerolune::design
