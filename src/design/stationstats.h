// The design conditions of one station, computed from its hourly records.
#pragma once

#include "epwreader.h"

#include <array>

namespace aerolune::design {

// First column of the computed values in a region-file row.
inline constexpr int FirstDesignColumn = 14;
inline constexpr int DesignValueCount = 112; // columns 14 to 125

struct TDesignValues {
    int Period = 0;    // years of hourly data
    int ColdMonth = 0; // 1..12, 0 when unknown
    int HotMonth = 0;
    // V[c - FirstDesignColumn] is column c; NaN where a value cannot be had.
    std::array<double, DesignValueCount> V{};
    double& Col(int c) { return V[static_cast<std::size_t>(c - FirstDesignColumn)]; }
    double Col(int c) const { return V[static_cast<std::size_t>(c - FirstDesignColumn)]; }
};

// A day counts towards the daily ranges when it has at least this many
// valid hourly dry bulbs.
inline constexpr int MinHoursPerDay = 20;

// Computes every design value from the hours; humidity values at StdP (kPa).
// Humidity ratios come out in g/kg of dry air.
TDesignValues ComputeDesignValues(const TEpwData& data, double StdP);

} // namespace aerolune::design
