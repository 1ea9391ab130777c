// The 126 columns of a region-file row, described once.
//
// For each column: its number, the record field and element it fills, a
// short stable key, the label the report shows, the kind of quantity (which
// decides the unit and the conversion between unit systems) and the number
// of decimals the row is written with. The record's reader and the builder's
// writer, the report list, the exports and the JSON output of the query tool
// all take their knowledge of the row from here.
#pragma once

#include "stationrecord.h"
#include "units.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace aerolune {

inline constexpr int RowValueCount = 126;

// The record's fields in row order; X(name) once per field.
#define AEROLUNE_RECORD_FIELDS(X)                                                                  \
    X(Region) X(Country) X(ProvState) X(Station) X(WMONumber) X(Latitude) X(Longitude)            \
    X(Elevation) X(StdP) X(UTC) X(TimeZone) X(Period) X(ColdMonth) X(HotMonth) X(HeatingDB)      \
    X(ExtremeWS) X(ColdMonthWS) X(HeatingMCWS) X(CoolingMCWS) X(ExtremeDB) X(CoolingDBWB)         \
    X(EvapWBDB) X(DehDPDBHR) X(HumidDPDBHR) X(HotMonthRange) X(ExtremeMaxWB) X(EnthalpyDB)        \
    X(MonthlyDBWB) X(MonthlyWBDB) X(DailyRange)

enum class TRecordField : unsigned char {
#define AEROLUNE_FIELD_ENUM(name) name,
    AEROLUNE_RECORD_FIELDS(AEROLUNE_FIELD_ENUM)
#undef AEROLUNE_FIELD_ENUM
};

// The field's name: the key of the text and XML exports.
inline constexpr std::array RecordFieldNames = {
#define AEROLUNE_FIELD_NAME(name) #name,
    AEROLUNE_RECORD_FIELDS(AEROLUNE_FIELD_NAME)
#undef AEROLUNE_FIELD_NAME
};
inline constexpr int RecordFieldCount = static_cast<int>(RecordFieldNames.size());

constexpr const char* FieldName(TRecordField f) {
    return RecordFieldNames[static_cast<std::size_t>(f)];
}

// Calls visit with the record's field f (an int, a std::string, a double or
// a std::array of doubles) and returns what it returns.
template <typename Record, typename Visit>
auto VisitField(Record& r, TRecordField f, Visit&& visit) -> decltype(visit(r.Region)) {
    switch (f) {
#define AEROLUNE_FIELD_CASE(name)                                                                  \
    case TRecordField::name: return visit(r.name);
        AEROLUNE_RECORD_FIELDS(AEROLUNE_FIELD_CASE)
#undef AEROLUNE_FIELD_CASE
    }
    throw std::invalid_argument("not a field of the station record");
}

// What a column holds; the SI unit as stored follows each kind.
enum class TValueKind : unsigned char {
    Text,           // a name or code
    Number,         // a whole number without unit (the region)
    Years,          // whole years
    Month,          // 1 = January .. 12 = December
    Latitude,       // decimal degrees, north positive
    Longitude,      // decimal degrees, east positive
    Hours,          // hours (the offset from UTC)
    Length,         // m
    Pressure,       // kPa
    Temperature,    // degC
    TempDifference, // K (a range or a deviation)
    Speed,          // m/s
    Direction,      // degrees clockwise from north
    HumidityRatio,  // g/kg of dry air
    Enthalpy,       // kJ/kg of dry air
};

struct TRowColumn {
    int Column;         // 0-based position in the row
    TRecordField Field; // the record field it fills
    int Element;        // the element of an array field; 0 for a single field
    const char* Key;    // short and stable, for scripts ("cooling_db_0.4")
    const char* Label;  // plain text with the percentile, as the report shows it
    TValueKind Kind;
    int Decimals;        // decimals in the row (0 for whole numbers and texts)
    int MaxDecimals = 0; // more decimals where the value needs them; 0: exactly Decimals
};

// clang-format off
inline constexpr std::array<TRowColumn, RowValueCount> RowColumnTable = [] {
  using F = TRecordField;
  using K = TValueKind;
  return std::array<TRowColumn, RowValueCount>{{
    {0, F::Region, 0, "region", "Region", K::Number, 0},
    {1, F::Country, 0, "country", "Country", K::Text, 0},
    {2, F::ProvState, 0, "prov_state", "State or province", K::Text, 0},
    {3, F::Station, 0, "station", "Station", K::Text, 0},
    {4, F::WMONumber, 0, "wmo", "WMO number", K::Text, 0},
    {5, F::Latitude, 0, "latitude", "Latitude", K::Latitude, 3},
    {6, F::Longitude, 0, "longitude", "Longitude", K::Longitude, 3},
    {7, F::Elevation, 0, "elevation", "Elevation", K::Length, 0},
    {8, F::StdP, 0, "std_pressure", "Standard pressure at elevation", K::Pressure, 3},
    {9, F::UTC, 0, "utc_offset", "Offset from UTC", K::Hours, 1, 2},
    {10, F::TimeZone, 0, "time_zone", "Time zone", K::Text, 0},
    {11, F::Period, 0, "period", "Period of data", K::Years, 0},
    {12, F::ColdMonth, 0, "coldest_month", "Coldest month", K::Month, 0},
    {13, F::HotMonth, 0, "hottest_month", "Hottest month", K::Month, 0},
    {14, F::HeatingDB, 0, "heating_db_99.6", "Heating dry bulb 99.6 %", K::Temperature, 1},
    {15, F::HeatingDB, 1, "heating_db_99", "Heating dry bulb 99 %", K::Temperature, 1},
    {16, F::ExtremeWS, 0, "extreme_ws_1", "Extreme wind speed 1 %", K::Speed, 1},
    {17, F::ExtremeWS, 1, "extreme_ws_2.5", "Extreme wind speed 2.5 %", K::Speed, 1},
    {18, F::ExtremeWS, 2, "extreme_ws_5", "Extreme wind speed 5 %", K::Speed, 1},
    {19, F::ColdMonthWS, 0, "coldest_month_ws_0.4", "Coldest month wind speed 0.4 %", K::Speed, 1},
    {20, F::ColdMonthWS, 1, "coldest_month_mcdb_0.4", "Mean coincident dry bulb at 0.4 % wind", K::Temperature, 1},
    {21, F::ColdMonthWS, 2, "coldest_month_ws_1", "Coldest month wind speed 1 %", K::Speed, 1},
    {22, F::ColdMonthWS, 3, "coldest_month_mcdb_1", "Mean coincident dry bulb at 1 % wind", K::Temperature, 1},
    {23, F::HeatingMCWS, 0, "heating_mcws_99.6", "Mean coincident wind speed at 99.6 % dry bulb", K::Speed, 1},
    {24, F::HeatingMCWS, 1, "heating_pcwd_99.6", "Prevailing coincident wind direction at 99.6 % dry bulb", K::Direction, 0},
    {25, F::CoolingMCWS, 0, "cooling_mcws_0.4", "Mean coincident wind speed at 0.4 % dry bulb", K::Speed, 1},
    {26, F::CoolingMCWS, 1, "cooling_pcwd_0.4", "Prevailing coincident wind direction at 0.4 % dry bulb", K::Direction, 0},
    {27, F::ExtremeDB, 0, "extreme_db_max", "Extreme annual dry bulb, mean of maxima", K::Temperature, 1},
    {28, F::ExtremeDB, 1, "extreme_db_min", "Extreme annual dry bulb, mean of minima", K::Temperature, 1},
    {29, F::ExtremeDB, 2, "extreme_db_max_sd", "Extreme annual dry bulb, standard deviation of maxima", K::TempDifference, 1},
    {30, F::ExtremeDB, 3, "extreme_db_min_sd", "Extreme annual dry bulb, standard deviation of minima", K::TempDifference, 1},
    {31, F::CoolingDBWB, 0, "cooling_db_0.4", "Cooling dry bulb 0.4 %", K::Temperature, 1},
    {32, F::CoolingDBWB, 1, "cooling_mcwb_0.4", "Mean coincident wet bulb at 0.4 % dry bulb", K::Temperature, 1},
    {33, F::CoolingDBWB, 2, "cooling_db_1", "Cooling dry bulb 1 %", K::Temperature, 1},
    {34, F::CoolingDBWB, 3, "cooling_mcwb_1", "Mean coincident wet bulb at 1 % dry bulb", K::Temperature, 1},
    {35, F::CoolingDBWB, 4, "cooling_db_2", "Cooling dry bulb 2 %", K::Temperature, 1},
    {36, F::CoolingDBWB, 5, "cooling_mcwb_2", "Mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {37, F::EvapWBDB, 0, "evaporation_wb_0.4", "Evaporation wet bulb 0.4 %", K::Temperature, 1},
    {38, F::EvapWBDB, 1, "evaporation_mcdb_0.4", "Mean coincident dry bulb at 0.4 % wet bulb", K::Temperature, 1},
    {39, F::EvapWBDB, 2, "evaporation_wb_1", "Evaporation wet bulb 1 %", K::Temperature, 1},
    {40, F::EvapWBDB, 3, "evaporation_mcdb_1", "Mean coincident dry bulb at 1 % wet bulb", K::Temperature, 1},
    {41, F::EvapWBDB, 4, "evaporation_wb_2", "Evaporation wet bulb 2 %", K::Temperature, 1},
    {42, F::EvapWBDB, 5, "evaporation_mcdb_2", "Mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {43, F::DehDPDBHR, 0, "dehumidification_dp_0.4", "Dehumidification dew point 0.4 %", K::Temperature, 1},
    {44, F::DehDPDBHR, 1, "dehumidification_hr_0.4", "Humidity ratio at 0.4 % dew point", K::HumidityRatio, 1},
    {45, F::DehDPDBHR, 2, "dehumidification_mcdb_0.4", "Mean coincident dry bulb at 0.4 % dew point", K::Temperature, 1},
    {46, F::DehDPDBHR, 3, "dehumidification_dp_1", "Dehumidification dew point 1 %", K::Temperature, 1},
    {47, F::DehDPDBHR, 4, "dehumidification_hr_1", "Humidity ratio at 1 % dew point", K::HumidityRatio, 1},
    {48, F::DehDPDBHR, 5, "dehumidification_mcdb_1", "Mean coincident dry bulb at 1 % dew point", K::Temperature, 1},
    {49, F::DehDPDBHR, 6, "dehumidification_dp_2", "Dehumidification dew point 2 %", K::Temperature, 1},
    {50, F::DehDPDBHR, 7, "dehumidification_hr_2", "Humidity ratio at 2 % dew point", K::HumidityRatio, 1},
    {51, F::DehDPDBHR, 8, "dehumidification_mcdb_2", "Mean coincident dry bulb at 2 % dew point", K::Temperature, 1},
    {52, F::HumidDPDBHR, 0, "humidification_dp_99.6", "Humidification dew point 99.6 %", K::Temperature, 1},
    {53, F::HumidDPDBHR, 1, "humidification_hr_99.6", "Humidity ratio at 99.6 % dew point", K::HumidityRatio, 1},
    {54, F::HumidDPDBHR, 2, "humidification_mcdb_99.6", "Mean coincident dry bulb at 99.6 % dew point", K::Temperature, 1},
    {55, F::HumidDPDBHR, 3, "humidification_dp_99", "Humidification dew point 99 %", K::Temperature, 1},
    {56, F::HumidDPDBHR, 4, "humidification_hr_99", "Humidity ratio at 99 % dew point", K::HumidityRatio, 1},
    {57, F::HumidDPDBHR, 5, "humidification_mcdb_99", "Mean coincident dry bulb at 99 % dew point", K::Temperature, 1},
    {58, F::HotMonthRange, 0, "hottest_month_range", "Hottest month mean daily range", K::TempDifference, 1},
    {59, F::ExtremeMaxWB, 0, "extreme_wb_max", "Highest wet bulb", K::Temperature, 1},
    {60, F::EnthalpyDB, 0, "enthalpy_0.4", "Enthalpy 0.4 %", K::Enthalpy, 1},
    {61, F::EnthalpyDB, 1, "enthalpy_mcdb_0.4", "Mean coincident dry bulb at 0.4 % enthalpy", K::Temperature, 1},
    {62, F::EnthalpyDB, 2, "enthalpy_1", "Enthalpy 1 %", K::Enthalpy, 1},
    {63, F::EnthalpyDB, 3, "enthalpy_mcdb_1", "Mean coincident dry bulb at 1 % enthalpy", K::Temperature, 1},
    {64, F::EnthalpyDB, 4, "enthalpy_2", "Enthalpy 2 %", K::Enthalpy, 1},
    {65, F::EnthalpyDB, 5, "enthalpy_mcdb_2", "Mean coincident dry bulb at 2 % enthalpy", K::Temperature, 1},
    {66, F::MonthlyDBWB, 0, "monthly_db_2_jan", "January dry bulb 2 %", K::Temperature, 1},
    {67, F::MonthlyDBWB, 1, "monthly_mcwb_2_jan", "January mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {68, F::MonthlyDBWB, 2, "monthly_db_2_feb", "February dry bulb 2 %", K::Temperature, 1},
    {69, F::MonthlyDBWB, 3, "monthly_mcwb_2_feb", "February mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {70, F::MonthlyDBWB, 4, "monthly_db_2_mar", "March dry bulb 2 %", K::Temperature, 1},
    {71, F::MonthlyDBWB, 5, "monthly_mcwb_2_mar", "March mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {72, F::MonthlyDBWB, 6, "monthly_db_2_apr", "April dry bulb 2 %", K::Temperature, 1},
    {73, F::MonthlyDBWB, 7, "monthly_mcwb_2_apr", "April mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {74, F::MonthlyDBWB, 8, "monthly_db_2_may", "May dry bulb 2 %", K::Temperature, 1},
    {75, F::MonthlyDBWB, 9, "monthly_mcwb_2_may", "May mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {76, F::MonthlyDBWB, 10, "monthly_db_2_jun", "June dry bulb 2 %", K::Temperature, 1},
    {77, F::MonthlyDBWB, 11, "monthly_mcwb_2_jun", "June mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {78, F::MonthlyDBWB, 12, "monthly_db_2_jul", "July dry bulb 2 %", K::Temperature, 1},
    {79, F::MonthlyDBWB, 13, "monthly_mcwb_2_jul", "July mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {80, F::MonthlyDBWB, 14, "monthly_db_2_aug", "August dry bulb 2 %", K::Temperature, 1},
    {81, F::MonthlyDBWB, 15, "monthly_mcwb_2_aug", "August mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {82, F::MonthlyDBWB, 16, "monthly_db_2_sep", "September dry bulb 2 %", K::Temperature, 1},
    {83, F::MonthlyDBWB, 17, "monthly_mcwb_2_sep", "September mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {84, F::MonthlyDBWB, 18, "monthly_db_2_oct", "October dry bulb 2 %", K::Temperature, 1},
    {85, F::MonthlyDBWB, 19, "monthly_mcwb_2_oct", "October mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {86, F::MonthlyDBWB, 20, "monthly_db_2_nov", "November dry bulb 2 %", K::Temperature, 1},
    {87, F::MonthlyDBWB, 21, "monthly_mcwb_2_nov", "November mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {88, F::MonthlyDBWB, 22, "monthly_db_2_dec", "December dry bulb 2 %", K::Temperature, 1},
    {89, F::MonthlyDBWB, 23, "monthly_mcwb_2_dec", "December mean coincident wet bulb at 2 % dry bulb", K::Temperature, 1},
    {90, F::MonthlyWBDB, 0, "monthly_wb_2_jan", "January wet bulb 2 %", K::Temperature, 1},
    {91, F::MonthlyWBDB, 1, "monthly_mcdb_2_jan", "January mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {92, F::MonthlyWBDB, 2, "monthly_wb_2_feb", "February wet bulb 2 %", K::Temperature, 1},
    {93, F::MonthlyWBDB, 3, "monthly_mcdb_2_feb", "February mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {94, F::MonthlyWBDB, 4, "monthly_wb_2_mar", "March wet bulb 2 %", K::Temperature, 1},
    {95, F::MonthlyWBDB, 5, "monthly_mcdb_2_mar", "March mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {96, F::MonthlyWBDB, 6, "monthly_wb_2_apr", "April wet bulb 2 %", K::Temperature, 1},
    {97, F::MonthlyWBDB, 7, "monthly_mcdb_2_apr", "April mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {98, F::MonthlyWBDB, 8, "monthly_wb_2_may", "May wet bulb 2 %", K::Temperature, 1},
    {99, F::MonthlyWBDB, 9, "monthly_mcdb_2_may", "May mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {100, F::MonthlyWBDB, 10, "monthly_wb_2_jun", "June wet bulb 2 %", K::Temperature, 1},
    {101, F::MonthlyWBDB, 11, "monthly_mcdb_2_jun", "June mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {102, F::MonthlyWBDB, 12, "monthly_wb_2_jul", "July wet bulb 2 %", K::Temperature, 1},
    {103, F::MonthlyWBDB, 13, "monthly_mcdb_2_jul", "July mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {104, F::MonthlyWBDB, 14, "monthly_wb_2_aug", "August wet bulb 2 %", K::Temperature, 1},
    {105, F::MonthlyWBDB, 15, "monthly_mcdb_2_aug", "August mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {106, F::MonthlyWBDB, 16, "monthly_wb_2_sep", "September wet bulb 2 %", K::Temperature, 1},
    {107, F::MonthlyWBDB, 17, "monthly_mcdb_2_sep", "September mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {108, F::MonthlyWBDB, 18, "monthly_wb_2_oct", "October wet bulb 2 %", K::Temperature, 1},
    {109, F::MonthlyWBDB, 19, "monthly_mcdb_2_oct", "October mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {110, F::MonthlyWBDB, 20, "monthly_wb_2_nov", "November wet bulb 2 %", K::Temperature, 1},
    {111, F::MonthlyWBDB, 21, "monthly_mcdb_2_nov", "November mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {112, F::MonthlyWBDB, 22, "monthly_wb_2_dec", "December wet bulb 2 %", K::Temperature, 1},
    {113, F::MonthlyWBDB, 23, "monthly_mcdb_2_dec", "December mean coincident dry bulb at 2 % wet bulb", K::Temperature, 1},
    {114, F::DailyRange, 0, "daily_range_jan", "January mean daily range", K::TempDifference, 1},
    {115, F::DailyRange, 1, "daily_range_feb", "February mean daily range", K::TempDifference, 1},
    {116, F::DailyRange, 2, "daily_range_mar", "March mean daily range", K::TempDifference, 1},
    {117, F::DailyRange, 3, "daily_range_apr", "April mean daily range", K::TempDifference, 1},
    {118, F::DailyRange, 4, "daily_range_may", "May mean daily range", K::TempDifference, 1},
    {119, F::DailyRange, 5, "daily_range_jun", "June mean daily range", K::TempDifference, 1},
    {120, F::DailyRange, 6, "daily_range_jul", "July mean daily range", K::TempDifference, 1},
    {121, F::DailyRange, 7, "daily_range_aug", "August mean daily range", K::TempDifference, 1},
    {122, F::DailyRange, 8, "daily_range_sep", "September mean daily range", K::TempDifference, 1},
    {123, F::DailyRange, 9, "daily_range_oct", "October mean daily range", K::TempDifference, 1},
    {124, F::DailyRange, 10, "daily_range_nov", "November mean daily range", K::TempDifference, 1},
    {125, F::DailyRange, 11, "daily_range_dec", "December mean daily range", K::TempDifference, 1},
  }};
}();
// clang-format on

// The column of element `element` of field f.
constexpr int ColumnOf(TRecordField f, int element = 0) {
    for (const TRowColumn& c : RowColumnTable)
        if (c.Field == f && c.Element == element) return c.Column;
    throw std::invalid_argument("no such element of the station record");
}

// The column of a key; an unknown key does not compile.
consteval int ColumnByKey(std::string_view key) {
    for (const TRowColumn& c : RowColumnTable)
        if (key == c.Key) return c.Column;
    throw std::invalid_argument("no column has this key");
}

// The column of a key, or none.
std::optional<int> FindColumn(std::string_view key);

// The number of columns (elements) of field f.
constexpr int FieldSize(TRecordField f) {
    int n = 0;
    for (const TRowColumn& c : RowColumnTable)
        n += c.Field == f ? 1 : 0;
    return n;
}

// The description of the first column of field f.
constexpr const TRowColumn& FirstColumnOf(TRecordField f) {
    return RowColumnTable[static_cast<std::size_t>(ColumnOf(f))];
}

// A number of column c as the row writes it: fixed point with the column's
// decimals, more where the value needs them and the column allows them.
std::string FormatColumnValue(const TRowColumn& c, double v);

// The quantity that converts a column's value between unit systems; none for
// a value that no unit system changes (texts, months, positions, directions).
std::optional<Quantity> QuantityOf(TValueKind kind);

// The unit label of a kind in system u (UTF-8; empty for a value without one).
const char* KindUnit(TValueKind kind, UnitSystem u);

} // namespace aerolune
