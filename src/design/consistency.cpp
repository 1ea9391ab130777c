#include "consistency.h"

#include "fixedpoint.h"
#include "vaporel.h"
#include "weather.h"

#include <cmath>

namespace aerolune::design {

namespace {

bool Missing(double v) {
    return v == MissingReal;
}

// Humidity ratio (g/kg) of a written dew point and pressure, with the slack
// that rounding both the dew point and the ratio to 0.1 allows.
bool HumRatioMatches(double dp, double hr, double P) {
    if (Missing(dp) || Missing(hr)) return Missing(dp) && Missing(hr);
    const double w = 1000.0 * HumRatioFromDewPoint(dp, P);
    const double slope =
        1000.0 * (HumRatioFromDewPoint(dp + 0.05, P) - HumRatioFromDewPoint(dp - 0.05, P)) / 2;
    return std::fabs(hr - w) <= 0.05 + std::fabs(slope) + 1e-6;
}

} // namespace

std::vector<std::string> CheckRow(const std::string& row) {
    std::vector<std::string> faults;
    TWeather w;
    const int res = w.ParseRow(row);
    if (res != 0) {
        std::vector<std::string> pieces;
        SplitRow(row, ',', pieces);
        faults.push_back("row has " + std::to_string(pieces.size()) + " values, not " +
                         std::to_string(RowValueCount));
        return faults;
    }
    auto fmt = [](double v) { return FormatFixed(v, 1); };

    // Humidity ratios against their dew points at the standard pressure.
    for (int k = 0; k < 3; ++k)
        if (!HumRatioMatches(w.DehDPDBHR[3 * k], w.DehDPDBHR[3 * k + 1], w.StdP))
            faults.push_back("dehumidification humidity ratio " + fmt(w.DehDPDBHR[3 * k + 1]) +
                             " does not match dew point " + fmt(w.DehDPDBHR[3 * k]));
    for (int k = 0; k < 2; ++k)
        if (!HumRatioMatches(w.HumidDPDBHR[3 * k], w.HumidDPDBHR[3 * k + 1], w.StdP))
            faults.push_back("humidification humidity ratio " + fmt(w.HumidDPDBHR[3 * k + 1]) +
                             " does not match dew point " + fmt(w.HumidDPDBHR[3 * k]));

    // Heating 99.6 % <= 99 % < cooling 2 % <= 1 % <= 0.4 %.
    const double h996 = w.HeatingDB[0], h99 = w.HeatingDB[1];
    const double c04 = w.CoolingDBWB[0], c1 = w.CoolingDBWB[2], c2 = w.CoolingDBWB[4];
    for (double v : {h996, h99, c04, c1, c2})
        if (Missing(v)) {
            faults.push_back("a heating or cooling design dry bulb is missing");
            break;
        }
    if (faults.empty() && !(h996 <= h99 && h99 < c2 && c2 <= c1 && c1 <= c04))
        faults.push_back("design dry bulbs out of order: " + fmt(h996) + " " + fmt(h99) + " " +
                         fmt(c2) + " " + fmt(c1) + " " + fmt(c04));

    // Every design value with its mean coincident temperature, annual and
    // monthly alike: a wet bulb or dew point never lies above the dry bulb
    // of its hour, so a mean coincident wet bulb is not above its design
    // dry bulb, and a mean coincident dry bulb not below its design wet
    // bulb or dew point. A coincident dry bulb of an enthalpy is not above
    // the temperature of dry air of that enthalpy (h / 1.006).
    auto pair = [&](const char* what, double design, double coincident, bool above) {
        if (Missing(design) || Missing(coincident)) return;
        if (above ? coincident > design : coincident < design)
            faults.push_back(std::string(what) + " " + fmt(coincident) +
                             (above ? " above " : " below ") + fmt(design));
    };
    for (std::size_t k = 0; k < 3; ++k) {
        pair("coincident wet bulb of the cooling dry bulb", w.CoolingDBWB[2 * k],
             w.CoolingDBWB[2 * k + 1], true);
        pair("coincident dry bulb of the evaporation wet bulb", w.EvapWBDB[2 * k],
             w.EvapWBDB[2 * k + 1], false);
        pair("coincident dry bulb of the dehumidification dew point", w.DehDPDBHR[3 * k],
             w.DehDPDBHR[3 * k + 2], false);
        if (!Missing(w.EnthalpyDB[2 * k]))
            pair("coincident dry bulb of the enthalpy", w.EnthalpyDB[2 * k] / 1.006,
                 w.EnthalpyDB[2 * k + 1], true);
    }
    for (std::size_t k = 0; k < 2; ++k)
        pair("coincident dry bulb of the humidification dew point", w.HumidDPDBHR[3 * k],
             w.HumidDPDBHR[3 * k + 2], false);
    for (std::size_t m = 0; m < 12; ++m) {
        pair("monthly coincident wet bulb", w.MonthlyDBWB[2 * m], w.MonthlyDBWB[2 * m + 1], true);
        pair("monthly coincident dry bulb", w.MonthlyWBDB[2 * m], w.MonthlyWBDB[2 * m + 1], false);
    }
    // The hottest month's daily range is the one of the monthly list.
    if (w.HotMonth < 1 || w.HotMonth > 12)
        faults.push_back("hottest month " + std::to_string(w.HotMonth) + " out of range");
    else if (w.HotMonthRange != w.DailyRange[static_cast<std::size_t>(w.HotMonth - 1)])
        faults.push_back("daily range of the hottest month " + fmt(w.HotMonthRange) +
                         " differs from the monthly value " +
                         fmt(w.DailyRange[static_cast<std::size_t>(w.HotMonth - 1)]));
    return faults;
}

} // namespace aerolune::design
