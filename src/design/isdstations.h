// Describing an ISD station: its entry in NOAA's station list, its country
// placed by position on the Natural Earth country outlines (the list gives
// FIPS country codes, which no packaged table maps to ISO codes), its WMO
// number, its name as a row shows it and its standard UTC offset from the
// time-zone database.
#pragma once

#include "countries.h"

#include <map>
#include <string>
#include <vector>

namespace aerolune::design {

struct TIsdStationInfo {
    std::string Id; // USAF-WBAN
    std::string Name, Fips, State, Icao;
    double Latitude = 0, Longitude = 0, Elevation = 0; // degrees, metres
    bool HasPosition = false, HasElevation = false;
    int Begin = 0, End = 0; // first and last day NOAA holds data of, YYYYMMDD; 0 when not given
};

// NOAA's isd-history.csv (plain or .xz), keyed by USAF-WBAN. Throws
// EInputError naming the file and the line.
std::map<std::string, TIsdStationInfo> LoadIsdHistory(const std::string& fileName);

// The countries of a Natural Earth TopoJSON file (objects.countries, ids
// ISO 3166-1 numeric), as ISO alpha-2 codes.
class TCountryOutlines {
  public:
    // numericToIso2: ISO numeric code ("578") to alpha-2 ("NO"). Throws
    // EInputError naming the file.
    TCountryOutlines(const std::string& topoJsonFile,
                     const std::map<std::string, std::string>& numericToIso2);
    // The country whose outline holds the position; else the one with the
    // nearest outline point (a coastal or island station just off a coarse
    // outline). Empty only when there is no country at all.
    std::string CountryAt(double lat, double lon) const;

  private:
    struct TCountryShape {
        std::string Iso2;
        std::vector<std::vector<std::pair<double, double>>> Rings; // (lon, lat)
        double West = 0, South = 0, East = 0, North = 0;
    };
    std::vector<TCountryShape> FShapes;
};

// ISO numeric to alpha-2 from iso_3166-1.json of the regions folder.
std::map<std::string, std::string> LoadIsoNumeric(const std::string& regionsDir);

// Time zones of the time-zone database's zone.tab: country, principal place.
struct TZoneEntry {
    std::string Iso2, Name;
    double Latitude = 0, Longitude = 0;
};
std::vector<TZoneEntry> LoadZoneTab(const std::string& fileName);
// The zone of a station: among the zones of its country, the one whose
// principal place is nearest. Empty when the country has no zone.
std::string ZoneOf(const std::vector<TZoneEntry>& zones, const std::string& iso2, double lat,
                   double lon);
// The standard (winter) offset of a zone from UTC in minutes: the lesser
// of its offsets on 15 January and 15 July 2019, as the system's time-zone
// database's compiled file of the zone gives them. Throws EInputError for an
// unknown zone or a file that is not a compiled zone file. Reads the file
// itself: the process's TZ is not touched, so it is safe beside threads that
// use local time.
int StandardOffsetMinutes(const std::string& zone, const std::string& zoneInfoDir);

// The WMO number carried by a USAF id, as the rows write WMO numbers
// (six digits, the WMO index followed by 0); empty where the id is not a
// WMO one: ids ending in another digit than 0, and the blocks NOAA assigns
// itself (000000-009999, 720000-721999, 990000 and above, letters).
std::string WmoOfUsaf(const std::string& usaf);

// A station name of the list made readable: words in capitals become
// capitalised ("DENVER INTL AP" -> "Denver Intl AP"), keeping known
// abbreviations in capitals.
std::string IsdStationName(const std::string& name);

} // namespace aerolune::design
