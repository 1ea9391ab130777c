// The 24-hour dry-bulb and wet-bulb profile of a month's design day.

#include "vaporel.h"
#include "weather.h"

namespace aerolune {

const TDayProfile DayFraction = {0.87, 0.92, 0.96, 0.99, 1.00, 0.98, 0.93, 0.84,
                                 0.71, 0.56, 0.39, 0.23, 0.11, 0.03, 0.00, 0.03,
                                 0.10, 0.21, 0.34, 0.47, 0.58, 0.68, 0.76, 0.82};

void TWeather::DailyProfile(int Month, TDayProfile& DB, TDayProfile& WB) const {
    const double designDB = MonthDB(Month);
    const double range = DailyRange[static_cast<std::size_t>(Month)];
    const bool dryKnown = designDB != MissingReal && range != MissingReal;
    const bool wetKnown = dryKnown && MonthWB(Month) != MissingReal;
    DB.fill(MissingReal);
    WB.fill(MissingReal);
    if (!dryKnown) return;
    // The moisture of the air is constant over the day: one dew point from the
    // month's design dry bulb and coincident wet bulb.
    const double dewPoint =
        wetKnown ? DewPoint(StdP, designDB, MonthWB(Month), VAPOREL_KIND_WETBULB) : 0;
    for (std::size_t i = 0; i < DB.size(); ++i) {
        DB[i] = designDB - range * DayFraction[i];
        if (!wetKnown) continue;
        WB[i] = WetBulb(StdP, DB[i], dewPoint, VAPOREL_KIND_DEWPOINT);
        // A dew point above a cool hour's dry bulb gives a wet bulb above it.
        if (WB[i] > DB[i]) WB[i] = DB[i];
    }
}

} // namespace aerolune
