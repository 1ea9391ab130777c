// Reading an EnergyPlus weather (EPW) file: the station fields of its
// LOCATION line and the hourly values the design conditions are made of.
// Header design tables are never read; everything comes from the hours.
#pragma once

#include <string>
#include <vector>

namespace aerolune::design {

struct TEpwLocation {
    std::string City;
    std::string State;
    std::string Country; // ISO 3166-1 alpha-3 as the file gives it
    std::string Source;
    std::string WMO;
    double Latitude = 0;
    double Longitude = 0;
    double TimeZone = 0;  // hours from UTC
    double Elevation = 0; // metres
};

// The codes that mark a value missing in the file: that value or more.
inline constexpr double EpwMissingTemperature = 99.9; // dry bulb, dew point
inline constexpr double EpwMissingWind = 999;         // direction, speed

// One hourly record. Values the file marks as missing are NaN; the rest
// are as the file gives them, for the screening to judge.
struct THour {
    int Year = 0;  // index of the year of data, from 0 (not the calendar year)
    int Month = 0; // 1..12
    int Day = 0;   // 1..31
    int Hour = 0;  // 1..24; hour 24 ends the day it belongs to
    double DryBulb = 0;
    double DewPoint = 0;
    double WindDir = 0;   // degrees, 0 and 360 both north
    double WindSpeed = 0; // m/s
};

struct TEpwData {
    TEpwLocation Location;
    std::vector<THour> Hours;
    int Years = 0; // number of years of data
    // The earliest and the latest calendar year the hours are dated with
    // (a typical year takes its months from different years); 0 when the
    // year fields are not numbers.
    int FirstCalendarYear = 0, LastCalendarYear = 0;
};

// Parses the text of an EPW file (CR LF or LF line ends). Throws EInputError
// naming the line and the reason when the file is not a usable EPW file.
TEpwData ParseEpw(const std::string& text);

} // namespace aerolune::design
