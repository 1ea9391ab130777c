#include "consistency.h"

#include "fixedpoint.h"
#include "vaporel.h"
#include "weather.h"

#include <cmath>

namespace aerolune::databuild {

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
        faults.push_back("row has " + std::to_string(pieces.size()) + " values, not 126");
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

    // The coincident wet bulbs of the annual cooling dry bulbs do not exceed
    // them. (The monthly pairs are not held to this: in a humid month the
    // window around the design dry bulb may widen onto warmer saturated hours,
    // so their mean wet bulb can lie a little above the design value.)
    for (int k = 0; k < 3; ++k) {
        const double db = w.CoolingDBWB[2 * k], wb = w.CoolingDBWB[2 * k + 1];
        if (!Missing(db) && !Missing(wb) && wb > db)
            faults.push_back("coincident wet bulb " + fmt(wb) + " above dry bulb " + fmt(db));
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

} // namespace aerolune::databuild
