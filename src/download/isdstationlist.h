// NOAA's station list as the download dialog offers it: found by name, ICAO
// code, WMO number or station id, or by distance from a position, each with
// the years NOAA holds; and the years a download asks for by default. No Qt.
#pragma once

#include "isdstations.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace aerolune::download {

struct TIsdListStation {
    std::string Id;      // USAF-WBAN
    std::string Name;    // as a row writes it ("Denver Intl AP")
    std::string Country; // NOAA's country code (FIPS)
    std::string State, Icao, Wmo; // Wmo: six digits as the rows write them, or empty
    double Latitude = 0, Longitude = 0;
    bool HasPosition = false;
    int FirstYear = 0, LastYear = 0; // of the data NOAA holds; 0 when the list does not say
};

class TIsdStationList {
  public:
    explicit TIsdStationList(const std::map<std::string, design::TIsdStationInfo>& history);

    // The stations matching Text, best first: the station id, ICAO code or WMO
    // number equal to it, then names that start with it, names with a word
    // that does, names that hold it, ids and WMO numbers that start with it.
    // Every word of the text must be found in the name (case and accents
    // aside) for a name match. At most Limit; none for an empty text.
    std::vector<const TIsdListStation*> Find(std::string_view Text, std::size_t Limit) const;

    // The Limit stations with a position nearest to the position, nearest
    // first, with their distance in km.
    std::vector<std::pair<const TIsdListStation*, double>> Nearest(double Latitude, double Longitude,
                                                                   std::size_t Limit) const;

    // The station of an id; nullptr when the list lacks it.
    const TIsdListStation* Station(const std::string& Id) const;

    std::size_t Size() const { return FStations.size(); }
    // The year of the latest END date of the list (0 for an empty list).
    int ListYear() const { return FListYear; }

  private:
    std::vector<TIsdListStation> FStations;
    std::vector<std::string> FFolded; // folded names, one per station
    int FListYear = 0;
};

// The years asked for by default: the last 30 complete years before
// ThisYear that NOAA holds for the station. A station whose data reach into
// the list's last year counts as still reporting; the years of one that
// stopped end with its last year. Never before its first year.
std::pair<int, int> DefaultYears(const TIsdListStation& s, int ListYear, int ThisYear);

} // namespace aerolune::download
