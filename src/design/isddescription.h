// The description of an ISD station as its row gives it: name, country and
// region by position, state or province code, position, elevation, WMO
// number and standard UTC offset. The long-term builder, the query tool and
// the viewer describe a station the same way.
#pragma once

#include "isdstations.h"
#include "station.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace aerolune::design {

// The standard UTC offset of a typical-year station, known from its weather
// file's LOCATION line (the builder) or from its row (the viewer: the row
// carries that line's offset).
struct TKnownOffset {
    double Latitude = 0, Longitude = 0;
    int Minutes = 0;
};

class TIsdDescriber {
  public:
    // The typical-year stations of a country (ISO alpha-3), asked for once
    // per country.
    using TKnownOffsetsFn = std::function<std::vector<TKnownOffset>(const std::string& iso3)>;

    // Keeps references to its inputs, which must outlive it.
    TIsdDescriber(const std::map<std::string, TIsdStationInfo>& history,
                  const TCountryOutlines& outlines,
                  const std::map<std::string, TCountry>& countries,
                  const std::vector<TZoneEntry>& zones, std::string zoneInfoDir,
                  TKnownOffsetsFn knownOffsets);

    // Fills s from station id's entry of the station list: FileName (the id),
    // Iso2, EpwState (the US state) and the row's region, country, station,
    // WMO number, position, elevation, standard pressure, UTC offset and time
    // zone; offsetMinutes gets the standard offset. The standard offset is the
    // country's where all its zones share one; else that of the nearest
    // typical-year station of the country within 250 km; else that of the
    // country's zone whose principal place is nearest. Returns why the
    // station cannot be described (empty when it can). Throws EInputError
    // for a zone the time-zone database lacks.
    std::string Describe(const std::string& id, TStation& s, int& offsetMinutes);

  private:
    const std::map<std::string, TIsdStationInfo>& FHistory;
    const TCountryOutlines& FOutlines;
    const std::map<std::string, TCountry>& FCountries;
    const std::vector<TZoneEntry>& FZones;
    std::string FZoneInfoDir;
    TKnownOffsetsFn FKnownOffsets;
    std::map<std::string, int> FZoneOffsets;
    std::map<std::string, std::vector<TKnownOffset>> FCountryOffsets;
};

} // namespace aerolune::design
