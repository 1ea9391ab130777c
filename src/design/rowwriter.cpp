#include "rowwriter.h"

#include "fixedpoint.h"

#include <cmath>

namespace aerolune::design {

namespace {
// What a value that could not be had is written as (the missing-value marker).
const char* const MissingText = "-99.9";

std::string Num(double v, int decimals) {
    return std::isnan(v) ? std::string(MissingText) : FormatFixed(v, decimals);
}
} // namespace

std::string CleanText(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 32 || ch == ',') {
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
    return static_cast<int>(std::nearbyint(elevation));
}

int DecimalsOf(int column) {
    // Prevailing directions are whole degrees; everything else one decimal.
    return column == 24 || column == 26 ? 0 : 1;
}

std::string FormatRow(const TStationRow& r) {
    std::string s;
    s.reserve(700);
    auto add = [&s](const std::string& v) {
        if (!s.empty()) s += ',';
        s += v;
    };
    add(FormatInt(r.Region));
    add(CleanText(r.Country));
    add(CleanText(r.ProvState));
    add(CleanText(r.Station));
    add(CleanText(r.WMONumber));
    add(Num(r.Latitude, 3));
    add(Num(r.Longitude, 3));
    add(FormatInt(r.Elevation));
    add(Num(r.StdP, 3));
    add(Num(r.UTC, std::fabs(r.UTC * 10 - std::round(r.UTC * 10)) < 1e-9 ? 1 : 2));
    add(CleanText(r.TimeZone));
    add(FormatInt(r.Design.Period));
    add(FormatInt(r.Design.ColdMonth > 0 ? r.Design.ColdMonth : -99));
    add(FormatInt(r.Design.HotMonth > 0 ? r.Design.HotMonth : -99));
    for (int c = FirstDesignColumn; c < FirstDesignColumn + DesignValueCount; ++c)
        add(Num(r.Design.Col(c), DecimalsOf(c)));
    return s;
}

} // namespace aerolune::design
