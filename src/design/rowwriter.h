// One station as a region-file row: 126 comma-separated values, numbers in
// fixed point with ".", no comma inside any text.
#pragma once

#include "stationrecord.h"

#include <string>

namespace aerolune::design {

// Text made safe for a comma-separated row or list: commas and control
// characters become blanks, runs of blanks become one, both ends trimmed.
std::string CleanText(const std::string& text);

// The station name of an EPW city field: "." and "_" read as blanks.
std::string StationNameOf(const std::string& city);

// "UTC", "UTC-5", "UTC+10", "UTC+5:30", "UTC-9:30" for an offset in hours.
std::string TimeZoneCode(double utcOffset);

// Whole metres, halves to the even neighbour.
int WholeMetres(double elevation);

// The 126 values of the record joined by commas (no line end), each with the
// decimals of its column (rowcolumns.h). A value that could not be had (NaN,
// or the missing-value marker read back from a row) is written as the
// marker; a month outside 1 to 12 as the Integer marker.
std::string FormatRow(const TStationRecord& row);

} // namespace aerolune::design
