// The stations of the region files as the map shows them: place, names and
// the few design values a map can be coloured by.
#pragma once

#include "units.h"

#include <array>
#include <string>
#include <vector>

namespace aerolune {

class TWeather;

// The values a map colours its stations by.
enum class TMapValue {
    HeatingDB,  // heating dry bulb 99.6 %
    CoolingDB,  // cooling dry bulb 0.4 %
    DehumDP,    // dehumidification dew point 0.4 %
    ExtremeMax, // extreme annual maximum dry bulb
    ExtremeMin, // extreme annual minimum dry bulb
    Elevation,
};
inline constexpr int MapValueCount = 6;

// The name of the value in the map's list.
const char* MapValueName(TMapValue Value);
// The value of the record, in the units of the region files; NaN when the
// record holds the missing-value marker.
double MapValueOf(const TWeather& W, TMapValue Value);

// The quantity of the value, for its conversion and unit label.
Quantity MapValueQuantity(TMapValue Value);
// The one place where a value is converted for showing and given its unit.
double ShownValue(TMapValue Value, double Stored, UnitSystem Units);
const char* ShownUnit(TMapValue Value, UnitSystem Units);

struct TMapStation {
    int Region = 0; // region file
    int Row = 0;    // row of the region file, from 1
    std::string Country, Station, WMONumber;
    double Latitude = 0, Longitude = 0;
    std::array<double, MapValueCount> Values{};
    double Value(TMapValue V) const { return Values[static_cast<std::size_t>(V)]; }
};

// The map's entry of a record; false when its position is missing or outside
// the world.
bool MapStationOf(const TWeather& W, int Region, int Row, TMapStation& S);

// Reads the region files 1 to 7 (paths relative to the current directory).
// A row whose position is missing or outside the world is left out. A region
// file that cannot be opened raises the I/O error.
std::vector<TMapStation> LoadMapStations();

} // namespace aerolune
