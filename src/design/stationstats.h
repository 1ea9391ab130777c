// The design conditions of one station, computed from its hourly records.
#pragma once

#include "epwreader.h"
#include "stationrecord.h"

namespace aerolune::design {

// A day counts towards the daily ranges when it has at least this many
// valid hourly dry bulbs.
inline constexpr int MinHoursPerDay = 20;

// Computes every design value from the hours into the record's fields from
// Period on: Period, ColdMonth and HotMonth (0 when unknown) and every value
// of HeatingDB to DailyRange (NaN where a value cannot be had). The station's
// own fields (Region to TimeZone) are left as they are. Humidity values at
// StdP (kPa); humidity ratios in g/kg of dry air.
void ComputeDesignValues(const TEpwData& data, double StdP, TStationRecord& out);

} // namespace aerolune::design
