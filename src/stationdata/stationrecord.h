// The fields of one station: the values of one region-file row. TWeather
// holds them together with the cursor; the data builder fills them from the
// hours of a weather file and writes them as a row.
//
// Which column and which element of an array field holds which value, with
// its label, kind of quantity and decimals: rowcolumns.h.
#pragma once

#include <array>
#include <string>

namespace aerolune {

inline constexpr int MissingInt = -99;
inline constexpr double MissingReal = -99.9;

// Units as stored: degrees for positions and directions, m, kPa, hours from
// UTC, degC, K for differences, m/s, g/kg and kJ/kg of dry air.
struct TStationRecord {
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
    int Period = 0;
    int ColdMonth = 0;
    int HotMonth = 0;
    std::array<double, 2> HeatingDB{};
    std::array<double, 3> ExtremeWS{};
    std::array<double, 4> ColdMonthWS{};
    std::array<double, 2> HeatingMCWS{};
    std::array<double, 2> CoolingMCWS{};
    std::array<double, 4> ExtremeDB{};
    std::array<double, 6> CoolingDBWB{};
    std::array<double, 6> EvapWBDB{};
    std::array<double, 9> DehDPDBHR{};
    std::array<double, 6> HumidDPDBHR{};
    double HotMonthRange = 0;
    double ExtremeMaxWB = 0;
    std::array<double, 6> EnthalpyDB{};
    std::array<double, 24> MonthlyDBWB{};
    std::array<double, 24> MonthlyWBDB{};
    std::array<double, 12> DailyRange{};
};

} // namespace aerolune
