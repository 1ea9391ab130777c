/*
 * Names the state or province of a station and converts the country table from and to lines of
 * text. ProvStateOf tries several sources in turn until one gives a name. The lookup class loads
 * its division names in the constructor but reads a country's places on the first request for
 * them; that cache is filled from const methods, so even a const call can change the object.
 * LoadCountryTable and CountryTableLines share one column order and must change together.
 */
#include "provstate.h"

#include "inputfile.h"
#include "numconv.h"
#include "rowwriter.h"

#include <algorithm>
#include <cmath>

namespace aerolune::design {

namespace {

// Leaves bytes outside A-Z alone, whatever the locale, so an accented letter matches only in the
// same case.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

} // namespace

double DistanceKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double rad = 3.14159265358979323846 / 180.0;
    const double dlat = (lat2 - lat1) * rad, dlon = (lon2 - lon1) * rad;
    const double a =
        std::sin(dlat / 2) * std::sin(dlat / 2) +
        std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dlon / 2) * std::sin(dlon / 2);
    // Rounding can lift the root just above 1 for points on opposite sides of the globe, where
    // asin would give NaN. One degree of latitude comes to about 111.2 km.
    return 2 * 6371.0 * std::asin(std::min(1.0, std::sqrt(a)));
}

std::string ProvStateOf(const TStation& s, const TDivisionLookup& gaz) {
    std::string div;
    if (s.Iso2 == "US" && !s.EpwState.empty()) div = gaz.DivisionName("US." + s.EpwState);
    if (div.empty()) div = gaz.NearestDivision(s.Iso2, s.Row.Latitude, s.Row.Longitude);
    if (div.empty()) div = s.EpwState;
    if (div.empty()) div = gaz.DivisionNamed(s.Iso2, s.Row.Station);
    return div;
}

TShippedDivisions::TShippedDivisions(const std::string& DataDir) : FDataDir(DataDir) {
    const auto lines = ReadInputLines(DataDir + "divisions.csv", 64u << 20);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Splits at the first comma only, so a name may hold commas itself; a repeated code keeps
        // its last name.
        const auto comma = lines[i].find(',');
        if (comma != std::string::npos)
            FDivisions[lines[i].substr(0, comma)] = lines[i].substr(comma + 1);
    }
}

std::string TShippedDivisions::DivisionName(const std::string& code) const {
    const auto it = FDivisions.find(code);
    return it == FDivisions.end() ? std::string() : it->second;
}

std::string TShippedDivisions::DivisionNamed(const std::string& iso2,
                                             const std::string& Name) const {
    const std::string prefix = iso2 + ".";
    // Keys with the same prefix stand together in the ordered map, so the walk can stop at the
    // first key without it.
    for (auto it = FDivisions.lower_bound(prefix);
         it != FDivisions.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        if (SameText(it->second, Name)) return it->second;
    return "";
}

const std::vector<TShippedDivisions::TPlacePos>&
TShippedDivisions::PlacesOf(const std::string& iso2) const {
    const auto found = FPlaces.find(iso2);
    if (found != FPlaces.end()) return found->second;
    // The entry is made before the checks and the read, so a bad code or a missing file is
    // remembered as an empty list and not tried again.
    std::vector<TPlacePos>& places = FPlaces[iso2];
    // Only a plain two-letter code names a place list.
    if (iso2.size() != 2 ||
        !std::all_of(iso2.begin(), iso2.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return places;
    std::vector<std::string> lines;
    try {
        lines = ReadInputLines(FDataDir + "Places/" + iso2 + ".csv", 64u << 20);
    } catch (const EInputError&) {
        return places; // a country without a place list
    }
    for (const auto& l : lines) {
        if (l.empty()) continue;
        const auto f = SplitCsvLine(l);
        TPlacePos p;
        if (f.size() != 4 || !TryStrToFloat(f[2], p.Latitude) || !TryStrToFloat(f[3], p.Longitude))
            continue;
        p.Division = f[1];
        places.push_back(std::move(p));
    }
    return places;
}

std::string TShippedDivisions::NearestDivision(const std::string& iso2, double lat, double lon,
                                               double MaxKm) const {
    return NearestDivisionIn(PlacesOf(iso2), lat, lon, MaxKm);
}

std::map<std::string, TCountry> LoadCountryTable(const std::string& fileName) {
    std::map<std::string, TCountry> out;
    const auto lines = ReadInputLines(fileName, 64u << 20);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const auto f = SplitCsvLine(lines[i]);
        TCountry c;
        if (f.size() != 4 || !TryStrToInt(f[2], c.Region) || c.Region < 1 || c.Region > 7)
            throw EInputError(fileName + ": line " + std::to_string(i + 1) +
                              ": expected iso3,iso2,region,country");
        c.Iso3 = f[0];
        c.Iso2 = f[1];
        c.RowName = f[3];
        c.DisplayName = f[3];
        out[c.Iso3] = c;
    }
    if (out.empty()) throw EInputError(fileName + ": no countries");
    return out;
}

std::vector<std::string> CountryTableLines(const std::map<std::string, TCountry>& countries) {
    std::vector<std::string> lines = {"iso3,iso2,region,country"};
    // Goes in the order of the map's keys, and CleanText takes commas out of the texts so that
    // each line splits into four fields again.
    for (const auto& [iso3, c] : countries)
        lines.push_back(CleanText(c.Iso3) + "," + CleanText(c.Iso2) + "," +
                        std::to_string(c.Region) + "," + CleanText(c.RowName));
    return lines;
}

} // namespace aerolune::design
