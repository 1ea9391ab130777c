/*
 * Computes a station's design conditions from its hourly records. Derive first turns the hours
 * into parallel series that share one index, with NaN for a missing value. Frequency tables over
 * these series give the design values, and coincidence tables pair two series to give the mean of
 * one around a design value of the other. ColdMonth and HotMonth are found early because the cold
 * month's wind and the hot month's range depend on them. The record is reset to NaN at the start,
 * so a step that is skipped leaves its fields missing.
 */
#include "stationstats.h"

#include "frequency.h"
#include "rowcolumns.h"
#include "screening.h"
#include "vaporel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <type_traits>

namespace aerolune::design {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The hourly quantities, one element per hour, NaN where missing.
struct THourly {
    // The vectors have equal length and element i is the same hour in each, as in data.Hours.
    // Pairing by index depends on this, so missing hours are marked and never removed.
    std::vector<double> db, dp, ws, wd, wb, hr, h;
    std::vector<int> month;
};

THourly Derive(const TEpwData& data, double P) {
    const std::size_t n = data.Hours.size();
    THourly x;
    // Starting from NaN lets the loop below leave an hour early without writing its humidity
    // values.
    for (auto* v : {&x.db, &x.dp, &x.ws, &x.wd, &x.wb, &x.hr, &x.h})
        v->assign(n, NaN);
    x.month.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const THour& r = data.Hours[i];
        x.month[i] = r.Month;
        x.db[i] = r.DryBulb;
        x.ws[i] = r.WindSpeed;
        x.wd[i] = r.WindDir;
        double dp = r.DewPoint;
        // Air cannot hold more vapour than at saturation, so a dew point above the dry bulb is
        // lowered to it: 10.3 with a dry bulb of 10.0 becomes 10.0. Without a dry bulb there is
        // nothing to compare with and the dew point stays as read.
        if (!std::isnan(dp) && !std::isnan(r.DryBulb) && dp > r.DryBulb) dp = r.DryBulb;
        x.dp[i] = dp;
        // The dew point is stored already, so an hour with a dew point but no dry bulb still
        // counts in the dew point table. Its wet bulb, humidity ratio and enthalpy stay NaN.
        if (std::isnan(dp) || std::isnan(r.DryBulb)) continue;
        const double w = HumRatioFromDewPoint(dp, P);
        x.hr[i] = w;
        // Saturated air: the wet bulb is the dry bulb, never a rounding above.
        x.wb[i] = std::min(r.DryBulb, WetBulb(P, r.DryBulb, dp, VAPOREL_KIND_DEWPOINT));
        x.h[i] = std::isnan(w) ? NaN : MoistAirEnthalpy(r.DryBulb, w);
    }
    return x;
}

// v where the hour lies in the month, NaN elsewhere.
std::vector<double> InMonth(const std::vector<double>& v, const std::vector<int>& month, int m) {
    // The result keeps the full length so that it can still be paired by index with another
    // series, as the cold month's wind speeds are with the dry bulbs of the whole year.
    std::vector<double> out(v.size(), NaN);
    for (std::size_t i = 0; i < v.size(); ++i)
        if (month[i] == m) out[i] = v[i];
    return out;
}

// Mean coincident wind speed and prevailing direction of the hours in the
// bin around a design dry bulb. The direction comes from the hours with
// wind only; where the bin holds fewer than CoincidentMinHours of them, the
// bin is widened further until it does (or holds every hour).
std::pair<double, double> CoincidentWind(const TCoincidence& dbws, const std::vector<double>& ws,
                                         const std::vector<double>& wd, double designDB) {
    // Positions lo to hi - 1 are those of the first, unwidened bin. The mean speed is taken over
    // these alone, even when the direction below needs a wider bin.
    const auto [lo, hi] = dbws.Window(designDB, TemperatureBin);
    if (hi <= lo) return {NaN, NaN};
    double sum = 0;
    for (std::size_t i = lo; i < hi; ++i)
        sum += dbws.Other(i);
    std::vector<double> dirs;
    // Each step adds a fifth of the basic width: 1.0, 1.2, 1.4 times the bin and so on. The
    // directions are gathered afresh each time because the wider bin contains the earlier one. A
    // bin that spans the whole table also ends the loop, which otherwise would not stop for a
    // station with too few recorded directions.
    for (int step = 0;; ++step) {
        const auto [a, b] = dbws.Window(designDB, TemperatureBin * (1.0 + 0.2 * step), 1);
        dirs.clear();
        for (std::size_t i = a; i < b; ++i) {
            // A position in the coincidence table is not an hour index, so it is mapped back
            // before ws and wd are read. Calm hours are passed over.
            const std::size_t hour = dbws.HourOf(i);
            if (ws[hour] > 0 && !std::isnan(wd[hour])) dirs.push_back(wd[hour]);
        }
        if (dirs.size() >= CoincidentMinHours || b - a == dbws.Count()) break;
    }
    return {sum / static_cast<double>(hi - lo), PrevailingDirection(dirs)};
}

// Every design value (HeatingDB to DailyRange) NaN, as before any is had.
void SetDesignValuesMissing(TStationRecord& r) {
    // Walks the column table from HeatingDB to its end, so the reset relies on the design values
    // being the last columns there. Columns before HeatingDB are not touched.
    for (auto i = static_cast<std::size_t>(ColumnOf(TRecordField::HeatingDB)); i < RowColumnTable.size();
         ++i)
        VisitField(r, RowColumnTable[i].Field, [&](auto& field) {
            using T = std::remove_cvref_t<decltype(field)>;
            // A plain double is set whole, while an array field is visited once per column and
            // only the element of that column is set. Integers and strings cannot hold NaN and are
            // left alone, which is why the caller sets Period and the months itself.
            if constexpr (std::is_same_v<T, double>)
                field = NaN;
            else if constexpr (!std::is_same_v<T, int> && !std::is_same_v<T, std::string>)
                field[static_cast<std::size_t>(RowColumnTable[i].Element)] = NaN;
        });
}

} // namespace

void ComputeDesignValues(const TEpwData& data, double StdP, TStationRecord& out) {
    SetDesignValuesMissing(out);
    out.Period = data.Years;
    out.ColdMonth = 0;
    out.HotMonth = 0;
    const THourly x = Derive(data, StdP);
    const double P = StdP;
    // Turns kg/kg into the g/kg that the record holds, so a ratio of 0.0100 is stored as 10.0.
    auto HR = [P](double dp) {
        return std::isnan(dp) ? NaN : 1000.0 * HumRatioFromDewPoint(dp, P);
    };

    // Monthly means: coldest and hottest month.
    std::array<double, 13> sum{};
    // Thirteen elements let the month number 1 to 12 be the index; element 0 is not used.
    std::array<int, 13> cnt{};
    for (std::size_t i = 0; i < x.db.size(); ++i)
        if (!std::isnan(x.db[i])) {
            sum[static_cast<std::size_t>(x.month[i])] += x.db[i];
            ++cnt[static_cast<std::size_t>(x.month[i])];
        }
    double coldest = 0, hottest = 0;
    for (int m = 1; m <= 12; ++m) {
        const auto k = static_cast<std::size_t>(m);
        // A month without a valid dry bulb can be neither coldest nor hottest. The comparisons are
        // strict, so of two months with equal means the earlier stays: 21.5 in both July and
        // August gives HotMonth 7. Month 0 means none found yet, so the starting zeros of coldest
        // and hottest are never compared.
        if (cnt[k] == 0) continue;
        const double mean = sum[k] / cnt[k];
        if (out.ColdMonth == 0 || mean < coldest) out.ColdMonth = m, coldest = mean;
        if (out.HotMonth == 0 || mean > hottest) out.HotMonth = m, hottest = mean;
    }

    // Wind design values rest on enough usable hours, like the station's
    // temperatures: the annual ones on a share of the year, the cold
    // month's on a share of that month; from fewer they are missing.
    std::array<std::size_t, 13> monthHours{}, monthWind{};
    // Hours with a missing speed count in monthHours and in the size of x.ws but not as wind
    // hours, so gaps lower the usable share.
    std::size_t windHours = 0;
    for (std::size_t i = 0; i < x.ws.size(); ++i) {
        const auto m = static_cast<std::size_t>(x.month[i]);
        ++monthHours[m];
        if (!std::isnan(x.ws[i])) ++windHours, ++monthWind[m];
    }
    const bool windYear = EnoughHours(windHours, x.ws.size(), screen::MinUsableYear);

    // Annual dry bulb and wind.
    const TFrequencyTable dbTable(x.db);
    // The cold end is read from below: 0.4 percent of hours below is the 99.6 percent heating
    // value, about 35 hours in a year of 8760.
    const double heat996 = dbTable.Below(0.4), heat99 = dbTable.Below(1.0);
    out.HeatingDB[0] = heat996;
    out.HeatingDB[1] = heat99;
    const TFrequencyTable wsTable(x.ws);
    if (windYear) {
        out.ExtremeWS[0] = wsTable.Exceeded(1.0);
        out.ExtremeWS[1] = wsTable.Exceeded(2.5);
        out.ExtremeWS[2] = wsTable.Exceeded(5.0);
    }

    const auto cold = static_cast<std::size_t>(out.ColdMonth);
    if (out.ColdMonth > 0 &&
        EnoughHours(monthWind[cold], monthHours[cold], screen::MinUsableMonth)) {
        // Only the speeds need the month filter. The dry bulbs of other months face a NaN speed
        // and so have no partner.
        const auto wsCold = InMonth(x.ws, x.month, out.ColdMonth);
        const TFrequencyTable t(wsCold);
        const TCoincidence c(wsCold, x.db);
        const double w04 = t.Exceeded(0.4), w1 = t.Exceeded(1.0);
        out.ColdMonthWS[0] = w04;
        out.ColdMonthWS[1] = c.MeanCoincident(w04, WindSpeedBin);
        out.ColdMonthWS[2] = w1;
        out.ColdMonthWS[3] = c.MeanCoincident(w1, WindSpeedBin);
    }

    const TCoincidence dbws(x.db, x.ws);
    const double cool04 = dbTable.Exceeded(0.4);
    if (windYear) {
        std::tie(out.HeatingMCWS[0], out.HeatingMCWS[1]) = CoincidentWind(dbws, x.ws, x.wd, heat996);
        std::tie(out.CoolingMCWS[0], out.CoolingMCWS[1]) = CoincidentWind(dbws, x.ws, x.wd, cool04);
    }

    // Extreme annual dry bulbs over the years of data.
    std::map<int, std::pair<double, double>> years; // year -> (max, min)
    for (std::size_t i = 0; i < x.db.size(); ++i) {
        if (std::isnan(x.db[i])) continue;
        const int y = data.Hours[i].Year;
        // The first valid hour of a year sets both its maximum and its minimum, so no artificial
        // starting value can end up as an extreme. Later hours only widen the pair.
        auto [it, fresh] = years.try_emplace(y, x.db[i], x.db[i]);
        if (!fresh) {
            it->second.first = std::max(it->second.first, x.db[i]);
            it->second.second = std::min(it->second.second, x.db[i]);
        }
    }
    std::vector<double> maxima, minima;
    for (const auto& [y, mm] : years) {
        maxima.push_back(mm.first);
        minima.push_back(mm.second);
    }
    out.ExtremeDB[0] = Mean(maxima);
    out.ExtremeDB[1] = Mean(minima);
    out.ExtremeDB[2] = StdDev(maxima);
    out.ExtremeDB[3] = StdDev(minima);

    // Cooling, evaporation, dehumidification, enthalpy.
    const TCoincidence dbwb(x.db, x.wb), wbdb(x.wb, x.db), dpdb(x.dp, x.db), hdb(x.h, x.db);
    const TFrequencyTable wbTable(x.wb), dpTable(x.dp), hTable(x.h);
    // Percentages of exceedance, the rarest first. Index k sets the place in each list: k = 1, the
    // 1.0 percent level, fills elements 2 and 3 of the pair lists and 3 to 5 of the dew point
    // triples.
    const double upper[3] = {0.4, 1.0, 2.0};
    for (std::size_t k = 0; k < 3; ++k) {
        const double db = dbTable.Exceeded(upper[k]);
        out.CoolingDBWB[2 * k] = db;
        out.CoolingDBWB[2 * k + 1] = dbwb.MeanCoincidentAt(db, TemperatureBin);
        const double wb = wbTable.Exceeded(upper[k]);
        out.EvapWBDB[2 * k] = wb;
        out.EvapWBDB[2 * k + 1] = wbdb.MeanCoincidentAt(wb, TemperatureBin);
        const double dp = dpTable.Exceeded(upper[k]);
        out.DehDPDBHR[3 * k] = dp;
        out.DehDPDBHR[3 * k + 1] = HR(dp);
        out.DehDPDBHR[3 * k + 2] = dpdb.MeanCoincidentAt(dp, TemperatureBin);
        const double h = hTable.Exceeded(upper[k]);
        out.EnthalpyDB[2 * k] = h;
        out.EnthalpyDB[2 * k + 1] = hdb.MeanCoincident(h, EnthalpyBin);
    }
    // Humidification.
    const double lower[2] = {0.4, 1.0};
    for (std::size_t k = 0; k < 2; ++k) {
        const double dp = dpTable.Below(lower[k]);
        out.HumidDPDBHR[3 * k] = dp;
        out.HumidDPDBHR[3 * k + 1] = HR(dp);
        out.HumidDPDBHR[3 * k + 2] = dpdb.MeanCoincidentAt(dp, TemperatureBin);
    }
    // NaN marks that no wet bulb has been seen, so the result stays missing when there is none.
    double maxWB = NaN;
    for (double w : x.wb)
        if (!std::isnan(w) && (std::isnan(maxWB) || w > maxWB)) maxWB = w;
    out.ExtremeMaxWB = maxWB;

    // Monthly design values: element 2i of each pair list for month i + 1,
    // element 2i + 1 its coincident value.
    for (int m = 1; m <= 12; ++m) {
        // July, m = 7, gives i = 6 and fills elements 12 and 13.
        const auto i = static_cast<std::size_t>(m - 1);
        const auto db = InMonth(x.db, x.month, m);
        const auto wb = InMonth(x.wb, x.month, m);
        // Two percent of a month of 744 hours is about 15 hours.
        const double dbDesign = TFrequencyTable(db).Exceeded(2.0);
        out.MonthlyDBWB[2 * i] = dbDesign;
        out.MonthlyDBWB[2 * i + 1] = TCoincidence(db, wb).MeanCoincidentAt(dbDesign, TemperatureBin);
        const double wbDesign = TFrequencyTable(wb).Exceeded(2.0);
        out.MonthlyWBDB[2 * i] = wbDesign;
        out.MonthlyWBDB[2 * i + 1] = TCoincidence(wb, db).MeanCoincidentAt(wbDesign, TemperatureBin);
    }

    // Mean daily ranges: hours grouped by their own date, hour 24 included.
    struct TDay {
        int n = 0;
        double hi = 0, lo = 0;
    };
    std::map<std::tuple<int, int, int>, TDay> days;
    for (std::size_t i = 0; i < x.db.size(); ++i) {
        if (std::isnan(x.db[i])) continue;
        const THour& r = data.Hours[i];
        // A new day arrives with n = 0, which makes its first dry bulb both high and low. Without
        // that test the zeros in TDay would act as readings, and a day between 5 and 12 degrees
        // would get a low of 0.
        TDay& d = days[{r.Year, r.Month, r.Day}];
        d.hi = d.n == 0 ? x.db[i] : std::max(d.hi, x.db[i]);
        d.lo = d.n == 0 ? x.db[i] : std::min(d.lo, x.db[i]);
        ++d.n;
    }
    // Ranges are collected by month number, whatever the year. A day from 3.1 to 14.2 degrees adds
    // 11.1 to its month, while a day with 19 valid hours adds nothing, since the hours it lacks
    // may hold its high or low.
    std::array<std::vector<double>, 13> ranges;
    for (const auto& [key, d] : days)
        if (d.n >= MinHoursPerDay)
            ranges[static_cast<std::size_t>(std::get<1>(key))].push_back(d.hi - d.lo);
    for (int m = 1; m <= 12; ++m)
        out.DailyRange[static_cast<std::size_t>(m - 1)] = Mean(ranges[static_cast<std::size_t>(m)]);
    // Reads the range just stored, so it must follow the loop above; with no hot month the field
    // keeps its NaN.
    if (out.HotMonth > 0)
        out.HotMonthRange = out.DailyRange[static_cast<std::size_t>(out.HotMonth - 1)];
}

} // namespace aerolune::design
