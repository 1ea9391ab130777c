/*
 * Builds a station's row from its list entry, working out country and UTC offset from its
 * position. Describe goes from the position to a country, from there to its time zones, and only
 * when these disagree to known stations or the nearest zone. Zone offsets and known stations are
 * kept in the object between calls, so describing many stations with one object avoids repeated
 * lookups.
 */
#include "isddescription.h"

#include "provstate.h"
#include "rowwriter.h"
#include "vaporel.h"

#include <cmath>
#include <set>

namespace aerolune::design {

TIsdDescriber::TIsdDescriber(const std::map<std::string, TIsdStationInfo>& history,
                             const TCountryOutlines& outlines,
                             const std::map<std::string, TCountry>& countries,
                             const std::vector<TZoneEntry>& zones, std::string zoneInfoDir,
                             TKnownOffsetsFn knownOffsets)
    : FHistory(history), FOutlines(outlines), FCountries(countries), FZones(zones),
      FZoneInfoDir(std::move(zoneInfoDir)), FKnownOffsets(std::move(knownOffsets)) {}

std::string TIsdDescriber::Describe(const std::string& id, TStation& s, int& offsetMinutes) {
    const auto h = FHistory.find(id);
    if (h == FHistory.end()) return "not in NOAA's station list";
    // A copy, so an elevation borrowed from another entry never changes the shared list.
    TIsdStationInfo info = h->second;
    // An entry without elevation takes it from another entry of the same
    // USAF id at the same position (the list repeats a station under a new
    // WBAN number).
    for (auto i = FHistory.lower_bound(id.substr(0, 6));
         !info.HasElevation && i != FHistory.end() && i->first.compare(0, 6, id, 0, 6) == 0; ++i)
        if (i->second.HasElevation && i->second.HasPosition && info.HasPosition &&
            std::fabs(i->second.Latitude - info.Latitude) < 0.01 &&
            std::fabs(i->second.Longitude - info.Longitude) < 0.01) {
            info.Elevation = i->second.Elevation;
            info.HasElevation = true;
        }
    if (!info.HasPosition || !info.HasElevation)
        return "no position or elevation in NOAA's station list";
    // From here on s is being filled, so after a returned reason it may be half written and must
    // not be used.
    s.FileName = id;
    s.Iso2 = FOutlines.CountryAt(info.Latitude, info.Longitude);
    const TCountry* country = nullptr;
    for (const auto& [iso3, c] : FCountries)
        if (c.Iso2 == s.Iso2) country = &c;
    if (country == nullptr) return "no country with a WMO region at its position";
    // Holds distinct offsets, not zones: a country with several zones of equal offset still counts
    // as having one.
    std::set<int> offsets;
    for (const auto& z : FZones)
        if (z.Iso2 == s.Iso2) {
            // Keyed by zone name, so the database is asked once per zone over the object's life.
            auto k = FZoneOffsets.find(z.Name);
            if (k == FZoneOffsets.end())
                k = FZoneOffsets.emplace(z.Name, StandardOffsetMinutes(z.Name, FZoneInfoDir)).first;
            offsets.insert(k->second);
        }
    if (offsets.empty()) return "no time zone for its country " + s.Iso2;
    int offset = 0;
    if (offsets.size() == 1) {
        offset = *offsets.begin();
    } else {
        auto known = FCountryOffsets.find(country->Iso3);
        // An empty answer is stored too, so a country without known stations is not asked for
        // again.
        if (known == FCountryOffsets.end())
            known = FCountryOffsets
                        .emplace(country->Iso3, FKnownOffsets ? FKnownOffsets(country->Iso3)
                                                              : std::vector<TKnownOffset>())
                        .first;
        // Also the search radius: with stations at 300, 120 and 90 km the first is passed over,
        // the second taken and the third replaces it. At equal distance the earlier one stays.
        double bestKm = 250;
        bool found = false;
        for (const auto& k : known->second) {
            const double km = DistanceKm(info.Latitude, info.Longitude, k.Latitude, k.Longitude);
            if (km < bestKm) bestKm = km, offset = k.Minutes, found = true;
        }
        // at() throws for an absent name, so ZoneOf has to return one of the country's zones,
        // whose offsets the loop above has stored.
        if (!found) offset = FZoneOffsets.at(ZoneOf(FZones, s.Iso2, info.Latitude, info.Longitude));
    }
    offsetMinutes = offset;
    s.EpwState = s.Iso2 == "US" ? CleanText(info.State) : std::string();
    TStationRecord& r = s.Row;
    // Hawaii lies in the South-West Pacific, the rest of the country does not.
    r.Region = s.Iso2 == "US" && info.State == "HI" ? 5 : country->Region;
    r.Country = country->RowName;
    r.Station = IsdStationName(info.Name);
    r.WMONumber = WmoOfUsaf(id.substr(0, 6));
    r.Latitude = info.Latitude;
    r.Longitude = info.Longitude;
    r.Elevation = WholeMetres(info.Elevation);
    // Uses the row's whole-metre elevation, so the pressure agrees with the elevation the row
    // shows.
    r.StdP = StandardPressure(r.Elevation);
    // Hours may be fractional: 330 minutes become 5.5.
    r.UTC = offset / 60.0;
    r.TimeZone = TimeZoneCode(r.UTC);
    if (r.Station.empty() || std::isnan(r.StdP))
        return "no name or an elevation out of range in NOAA's station list";
    return {};
}

} // namespace aerolune::design
