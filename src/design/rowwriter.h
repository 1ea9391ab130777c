// One station as a region-file row: 126 comma-separated values, numbers in
// fixed point with ".", no comma inside any text.
#pragma once

#include "stationstats.h"

#include <string>

namespace aerolune::design {

struct TStationRow {
    int Region = 0;
    std::string Country;
    std::string ProvState;
    std::string Station;
    std::string WMONumber;
    double Latitude = 0;
    double Longitude = 0;
    int Elevation = 0;
    double StdP = 0;
    double UTC = 0;
    std::string TimeZone;
    TDesignValues Design;
};

// Text made safe for a comma-separated row or list: commas and control
// characters become blanks, runs of blanks become one, both ends trimmed.
std::string CleanText(const std::string& text);

// The station name of an EPW city field: "." and "_" read as blanks.
std::string StationNameOf(const std::string& city);

// "UTC", "UTC-5", "UTC+10", "UTC+5:30", "UTC-9:30" for an offset in hours.
std::string TimeZoneCode(double utcOffset);

// Whole metres, halves to the even neighbour.
int WholeMetres(double elevation);

// The number of decimals written for column c (14..125) of a row.
int DecimalsOf(int column);

// The 126 values of the row joined by commas (no line end).
std::string FormatRow(const TStationRow& row);

} // namespace aerolune::design
