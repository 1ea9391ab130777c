/*
 * Turns a station's yearly observation files into one row of design values. Years are taken in
 * ascending order; the observations of each, with the edge hours of its neighbours, go onto a
 * local hourly grid, which is screened, tested for completeness and folded into running counts.
 * Only after the last year are the counts turned into percentiles, coincident means and extremes,
 * collected by column number and copied into the record. Most counts are kept per tenth of a unit,
 * so the statistics grow with the range of values met and not with the number of hours. NaN stands
 * for a missing value throughout.
 */
#include "longterm.h"

#include "frequency.h"
#include "rowcolumns.h"
#include "vaporel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace aerolune::design {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Rounds the quotient down for negative a as well, where plain division would round towards zero:
// FloorDiv(-1, 60) is -1, not 0. LocalYearGrid relies on this to keep minutes before 1 January out
// of slot 0. b must be positive.
long FloorDiv(long a, long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Bins of the design quantity of a coincidence: 0.001 wide, so values
// given in tenths (dry bulb, dew point, wind speed) each keep a bin of
// their own and the window around a design value takes exactly the hours
// the typical-year method takes.
long PairKey(double v) {
    // Rounding, not truncation, makes a tenth that has no exact binary form land on its whole key:
    // 21.3 gives 21300, the same key Pairs makes from tenth 213.
    return std::lround(v * 1000.0);
}

// Counts the hours in the bins, not the bins themselves, since one bin can stand for many hours.
template <class Bin> std::size_t Total(const std::map<long, Bin>& bins) {
    std::size_t n = 0;
    for (const auto& [k, b] : bins)
        n += b.N;
    return n;
}

// The bins within HalfWidth of Design, widened by a fifth of the half width
// at a time until they hold at least MinHours values (or all), as the
// typical-year method widens its window.
template <class Bin>
std::pair<typename std::map<long, Bin>::const_iterator,
          typename std::map<long, Bin>::const_iterator>
Window(const std::map<long, Bin>& bins, double Design, double HalfWidth,
       std::size_t MinHours = CoincidentMinHours) {
    // Capping the need at the total lets a sparse table succeed with all its hours. An empty table
    // or a NaN design value gives an empty range, which the callers turn into NaN.
    const std::size_t total = Total(bins);
    const std::size_t need = std::min(MinHours, total);
    if (need == 0 || std::isnan(Design)) return {bins.end(), bins.end()};
    constexpr double eps = 1e-9;
    // Distance from the design value to the farthest bin. Once the half width has gone past it
    // there is nothing more to gather, which bounds the loop below. HalfWidth must be positive,
    // because each step widens by a share of it: 0.5 grows to 0.6, 0.7 and so on.
    const double widest = std::max(std::fabs(Design - bins.begin()->first / 1000.0),
                                   std::fabs(bins.rbegin()->first / 1000.0 - Design));
    for (int step = 0;; ++step) {
        const double half = HalfWidth * (1.0 + 0.2 * step);
        if (half > widest + HalfWidth) return {bins.begin(), bins.end()};
        // The bounds are inclusive. The small tolerances keep a bin lying exactly on the edge
        // inside the window when the subtraction or the scaling by 1000 is off in the last digits.
        const long lo = static_cast<long>(std::ceil((Design - half - eps) * 1000.0 - 1e-6));
        const long hi = static_cast<long>(std::floor((Design + half + eps) * 1000.0 + 1e-6));
        const auto a = bins.lower_bound(lo), b = bins.upper_bound(hi);
        std::size_t n = 0;
        for (auto i = a; i != b; ++i)
            n += i->second.N;
        if (n >= need) return {a, b};
    }
}

template <class Bin>
double MeanCoincident(const std::map<long, Bin>& bins, double Design, double HalfWidth) {
    // Plain mean of the coincident quantity over the window, weighted by hours because Other is
    // already a sum over N hours. It suits pairs of unlike quantities, such as dry bulb at a wind
    // speed.
    const auto [a, b] = Window(bins, Design, HalfWidth);
    std::size_t n = 0;
    double sum = 0;
    for (auto i = a; i != b; ++i)
        n += i->second.N, sum += i->second.Other;
    return n == 0 ? NaN : sum / static_cast<double>(n);
}

template <class Bin>
double MeanCoincidentAt(const std::map<long, Bin>& bins, double Design, double HalfWidth) {
    // Averages the difference between the coincident and the design quantity and adds it to the
    // design value, so a window lying unevenly around the design value does not shift the result.
    // With a design of 30.0 and one hour each at 30.0/20.0 and 30.4/20.4, the mean difference is
    // -10 and the result 20.0, where a plain mean would give 20.2. Both quantities must be in the
    // same unit.
    const auto [a, b] = Window(bins, Design, HalfWidth);
    std::size_t n = 0;
    double sum = 0;
    for (auto i = a; i != b; ++i)
        n += i->second.N, sum += i->second.Other - i->second.Sum;
    return n == 0 ? NaN : Design + sum / static_cast<double>(n);
}

// Halves round away from zero: 0.25 gives 3 and -0.25 gives -3. v must not be NaN, so callers test
// for that first.
long Tenth(double v) {
    return std::lround(v * 10.0);
}

// A frequency table's counts from dense tenths.
std::map<long, std::size_t> Counts(const TLongTermStats::TDense<std::size_t>& d) {
    // Cells that exist only because TDense filled the gap between two values have a zero count and
    // are left out.
    std::map<long, std::size_t> out;
    for (std::size_t i = 0; i < d.Values().size(); ++i)
        if (d.Values()[i] > 0) out.emplace(d.Base() + static_cast<long>(i), d.Values()[i]);
    return out;
}

// Coincidence bins (keys of PairKey) from dense tenths.
template <class Bin> std::map<long, Bin> Pairs(const TLongTermStats::TDense<Bin>& d) {
    // The factor 100 takes a key in tenths to the thousandths of PairKey: tenth -50, which is
    // -5.0, becomes -5000. Window works only with keys on that scale.
    std::map<long, Bin> out;
    for (std::size_t i = 0; i < d.Values().size(); ++i)
        if (d.Values()[i].N > 0)
            out.emplace((d.Base() + static_cast<long>(i)) * 100, d.Values()[i]);
    return out;
}

// Adds n equal hours at once. Three hours of 21.3 with 15.0 beside it add 3 to N, 63.9 to Sum and
// 45.0 to Other. Sum takes v itself and not its rounded key, so MeanCoincidentAt works with the
// exact differences.
void AddPair(std::map<long, TLongTermStats::TBin>& bins, double v, double other, std::size_t n) {
    auto& b = bins[PairKey(v)];
    b.N += n;
    b.Sum += v * static_cast<double>(n);
    b.Other += other * static_cast<double>(n);
}

// Shifts tenths so that negative ones become non-negative and fit a 21-bit field: -50 is stored as
// 1048526. Tenths from -1048576 to 1048575 can be held; beyond that the fields would run into each
// other.
constexpr long JointOffset = 1 << 20;
// The month sits in the highest bits, then the dry bulb, then the dew point, so sorted keys run in
// that order. Compute unpacks the key with the same shifts and offset, and the two must change
// together.
std::uint64_t JointKey(std::size_t month, long db, long dp) {
    return (static_cast<std::uint64_t>(month) << 42) |
           (static_cast<std::uint64_t>(db + JointOffset) << 21) |
           static_cast<std::uint64_t>(dp + JointOffset);
}

// The distance between two successive 1 Januaries, so a leap year gives 366 without a rule of its
// own here.
int DaysInYear(int y) {
    return static_cast<int>(DaysFromCivil(y + 1, 1, 1) - DaysFromCivil(y, 1, 1));
}

} // namespace

// Lays out all hours with their dates and NaN values first, then drops each observation into its
// slot. Gaps therefore stay visible as NaN, and the grid is always whole days of 24 entries in
// time order, which CheckYear and AddYear depend on.
std::vector<THour> LocalYearGrid(int year, const std::vector<TIsdHour>& hours, int offsetMinutes) {
    const long first = DaysFromCivil(year, 1, 1);
    const int days = DaysInYear(year);
    std::vector<THour> grid(static_cast<std::size_t>(days) * 24);
    for (int d = 0; d < days; ++d) {
        int y = 0, m = 0, dd = 0;
        CivilFromDays(first + d, y, m, dd);
        for (int h = 1; h <= 24; ++h) {
            THour& r = grid[static_cast<std::size_t>(d * 24 + h - 1)];
            r.Year = year;
            r.Month = m;
            r.Day = dd;
            r.Hour = h;
            r.DryBulb = r.DewPoint = r.WindDir = r.WindSpeed = NaN;
        }
    }
    for (const TIsdHour& o : hours) {
        // Minutes from local 1 January 00:00; an observation inside hour h
        // (after (h-1):00, up to h:00) takes slot h - 1.
        const long t =
            (DaysFromCivil(o.Year, o.Month, o.Day) - first) * 1440 + o.Hour * 60 + offsetMinutes;
        // Adding 59 rounds up to the end of the hour. With t = 60 (01:00) the slot is 0, with t =
        // 61 it is 1, and with t = 0, local midnight on 1 January, it is -1, which belongs to the
        // year before.
        const long slot = FloorDiv(t + 59, 60) - 1;
        if (slot < 0 || slot >= static_cast<long>(grid.size())) continue;
        THour& r = grid[static_cast<std::size_t>(slot)];
        // All four values are replaced together, so when two observations fall into one slot the
        // later in the list wins, its NaN values included.
        r.DryBulb = o.DryBulb;
        r.DewPoint = o.DewPoint;
        r.WindDir = o.WindDir;
        r.WindSpeed = o.WindSpeed;
    }
    return grid;
}

// Empty for a complete year, otherwise a text such as "month 2 has 6 days without observations (4
// in a row)", which ComputeLongTerm puts into LeftOut.
std::string TYearCheck::Reason() const {
    if (Complete) return {};
    return "month " + std::to_string(Month) + " has " + std::to_string(MissingDays) +
           " days without observations (" + std::to_string(LongestRun) + " in a row)";
}

// Judges whole days: a day counts as observed only if every 3-hour block has a value, so 23 hourly
// values are enough when the gap is a single hour, but not a day whose hours 4 to 6 are all empty.
// The grid must start at hour 1 of a day.
TYearCheck CheckYear(const std::vector<THour>& grid, TElement element) {
    TYearCheck out;
    std::array<int, 13> missing{}, run{}, longest{};
    for (std::size_t d = 0; d + 24 <= grid.size(); d += 24) {
        std::array<bool, 24 / longterm::BlockHours> seen{};
        for (std::size_t h = 0; h < 24; ++h) {
            const THour& r = grid[d + h];
            const double v = element == ElDryBulb     ? r.DryBulb
                             : element == ElDewPoint  ? r.DewPoint
                             : element == ElWindSpeed ? r.WindSpeed
                                                      : r.WindDir;
            if (!std::isnan(v)) seen[h / longterm::BlockHours] = true;
        }
        const auto m = static_cast<std::size_t>(grid[d].Month);
        if (std::all_of(seen.begin(), seen.end(), [](bool b) { return b; })) {
            // Runs are kept per month, so a gap over a month's end is split: three missing days at
            // the end of January and two at the start of February count as runs of 3 and 2, and
            // neither passes the limit.
            run[m] = 0;
        } else {
            ++missing[m];
            longest[m] = std::max(longest[m], ++run[m]);
        }
    }
    out.Complete = true;
    for (int m = 1; m <= 12; ++m) {
        const auto k = static_cast<std::size_t>(m);
        // Both limits are inclusive: five missing days with three in a row still pass, while six
        // days, or four in a row, fail. The search stops at the first failing month, the one
        // reported.
        if (missing[k] > longterm::MaxMissingDays || longest[k] > longterm::MaxMissingRun) {
            out.Complete = false;
            out.Month = m;
            out.MissingDays = missing[k];
            out.LongestRun = longest[k];
            break;
        }
    }
    return out;
}

// Returns the cell of key k, growing the vector at either end as needed with zeroed cells between.
// With base 200, At(198) inserts two cells in front and moves the base to 198. A later call may
// move the storage, so the reference must be used before the next At on the same table.
template <class T> T& TLongTermStats::TDense<T>::At(long k) {
    if (FValues.empty()) {
        FBase = k;
        FValues.resize(1);
    } else if (k < FBase) {
        FValues.insert(FValues.begin(), static_cast<std::size_t>(FBase - k), T{});
        FBase = k;
    } else if (k >= FBase + static_cast<long>(FValues.size())) {
        FValues.resize(static_cast<std::size_t>(k - FBase + 1));
    }
    return FValues[static_cast<std::size_t>(k - FBase)];
}

// Expects the hours in time order in whole days, since the daily high and low build up from hour
// to hour and are closed at hour 24. Each value goes into the counts under its rounded tenth,
// while sums and extremes take the value itself.
void TLongTermStats::AddYear(const std::vector<THour>& grid, bool withHumidity) {
    double ymax = NaN, ymin = NaN;
    if (withHumidity) ++FHumidityYears;
    // Daily ranges: the hours of a day, hour 24 included.
    int dayN = 0;
    double dayHi = 0, dayLo = 0;
    for (const THour& r : grid) {
        const auto m = static_cast<std::size_t>(r.Month);
        const double db = r.DryBulb, ws = r.WindSpeed, wd = r.WindDir;
        const bool hasDb = !std::isnan(db), hasWs = !std::isnan(ws);
        if (hasDb) {
            FMonthSum[m] += db;
            ++FMonthCount[m];
            ymax = std::isnan(ymax) ? db : std::max(ymax, db);
            ymin = std::isnan(ymin) ? db : std::min(ymin, db);
            dayHi = dayN == 0 ? db : std::max(dayHi, db);
            dayLo = dayN == 0 ? db : std::min(dayLo, db);
            ++dayN;
            const long k = Tenth(db);
            ++FDb.At(k);
            ++FMonthDb[m].At(k);
            if (withHumidity && !std::isnan(r.DewPoint)) {
                // Air above saturation is taken as saturated.
                ++FJoint[JointKey(m, k, std::min(k, Tenth(r.DewPoint)))];
            }
        } else if (withHumidity && !std::isnan(r.DewPoint)) {
            // Without a dry bulb there is no pair to store, but the dew point still counts towards
            // the dew point frequencies, so it is kept apart until Compute adds it.
            ++FDpAlone.At(Tenth(r.DewPoint));
        }
        // This has to follow the dry bulb step, so that hour 24 is part of its own day's range. A
        // day with too few dry bulbs gives no range, as its high or low may have been missed, and
        // the counter restarts either way.
        if (r.Hour == 24) {
            if (dayN >= MinHoursPerDay) {
                FRangeSum[m] += dayHi - dayLo;
                ++FRangeCount[m];
            }
            dayN = 0;
        }
        if (hasWs) {
            const long k = Tenth(ws);
            ++FWs.At(k);
            ++FMonthWs[m].At(k);
            // An hour with both values is booked twice, once under its wind speed with the dry
            // bulb beside it and once under its dry bulb with the wind beside it, because Compute
            // looks up the pair from either side.
            if (hasDb) {
                TBin& c = FMonthWsDb[m].At(k);
                ++c.N;
                c.Sum += ws;
                c.Other += db;
                TWindBin& b = FDbWs.At(Tenth(db));
                ++b.N;
                b.Sum += db;
                b.Other += ws;
                // Sectors are centred on the tens of degrees: 265 up to just under 275 gives 27,
                // and the remainder folds 355 to 360 into sector 0 with 0 to just under 5. Calm
                // hours count in the mean speed but have no direction.
                if (ws > 0 && !std::isnan(wd))
                    ++b.Sectors[static_cast<std::size_t>(std::floor((wd + 5.0) / 10.0)) % 36];
            }
        }
    }
    // Years() is the length of FYearMax, so a year without a single dry bulb is not counted there.
    if (!std::isnan(ymax)) {
        FYearMax.push_back(ymax);
        FYearMin.push_back(ymin);
    }
}

namespace {

// The values by column number (14 to 125), then put into the record's
// fields through the row's column table.
struct TColumns {
    std::array<double, RowValueCount> V;
    int Period = 0, ColdMonth = 0, HotMonth = 0;
    // Starting from NaN means that a column Compute does not reach is stored as missing and not as
    // zero.
    TColumns() { V.fill(NaN); }
    double& Col(int c) { return V[static_cast<std::size_t>(c)]; }
};

void Store(const TColumns& c, TStationRecord& out) {
    out.Period = c.Period;
    out.ColdMonth = c.ColdMonth;
    out.HotMonth = c.HotMonth;
    for (int i = ColumnOf(TRecordField::HeatingDB); i < RowValueCount; ++i) {
        const TRowColumn& col = RowColumnTable[static_cast<std::size_t>(i)];
        const double v = c.V[static_cast<std::size_t>(i)];
        VisitField(out, col.Field, [&](auto& field) {
            using T = std::remove_cvref_t<decltype(field)>;
            // The field's type decides how it is filled: a double directly, an array at the
            // element the column table names. Integer and text fields are passed over, and the
            // three integers of TColumns are copied above.
            if constexpr (std::is_same_v<T, double>)
                field = v;
            else if constexpr (!std::is_same_v<T, int> && !std::is_same_v<T, std::string>)
                field[static_cast<std::size_t>(col.Element)] = v;
        });
    }
}

} // namespace

// Works in stages: the pairs of dry bulb and dew point are expanded into humidity counts, the
// coldest and hottest months are found, then the annual and the monthly columns are filled and
// stored. It changes no counts, so it can be called again after more years are added.
void TLongTermStats::Compute(TStationRecord& record) const {
    TColumns out;
    out.Period = Years();
    // The pressure is the one given to the constructor; the record's own StdP is not read here.
    // ComputeLongTerm constructs the statistics with row.StdP, which keeps the two equal.
    const double P = FStdP;
    auto HR = [P](double dp) {
        return std::isnan(dp) ? NaN : 1000.0 * HumRatioFromDewPoint(dp, P);
    };
    // At least one humidity year is required even if the minimum was set to 0 or less.
    const bool humid = FHumidityYears >= std::max(1, FMinHumidityYears);

    // The humidity quantities from the pairs of dry bulb and dew point, in
    // key order so that the sums do not depend on the hash table.
    std::map<long, std::size_t> dpCounts, wbCounts, hCounts;
    std::array<std::map<long, std::size_t>, 13> monthWb;
    std::map<long, TBin> dbwb, wbdb, dpdb, hdb;
    std::array<std::map<long, TBin>, 13> monthDbWb, monthWbDb;
    double maxWb = NaN;
    if (humid) {
        std::vector<std::pair<std::uint64_t, std::size_t>> joint(FJoint.begin(), FJoint.end());
        std::sort(joint.begin(), joint.end());
        constexpr std::uint64_t mask = (std::uint64_t{1} << 21) - 1;
        for (const auto& [key, n] : joint) {
            const auto m = static_cast<std::size_t>(key >> 42);
            const long dbk = static_cast<long>((key >> 21) & mask) - JointOffset;
            const long dpk = static_cast<long>(key & mask) - JointOffset;
            const double db = static_cast<double>(dbk) / 10.0, dp = static_cast<double>(dpk) / 10.0;
            const double w = HumRatioFromDewPoint(dp, P);
            // The wet bulb is capped at the dry bulb. Each distinct pair is converted once and
            // weighted by its n hours, so the cost follows the number of different pairs and not
            // the number of hours.
            const double wb = std::min(db, WetBulb(P, db, dp, VAPOREL_KIND_DEWPOINT));
            const double h = std::isnan(w) ? NaN : MoistAirEnthalpy(db, w);
            dpCounts[dpk] += n;
            AddPair(dpdb, dp, db, n);
            if (!std::isnan(wb)) {
                wbCounts[Tenth(wb)] += n;
                monthWb[m][Tenth(wb)] += n;
                AddPair(dbwb, db, wb, n);
                AddPair(wbdb, wb, db, n);
                AddPair(monthDbWb[m], db, wb, n);
                AddPair(monthWbDb[m], wb, db, n);
                if (std::isnan(maxWb) || wb > maxWb) maxWb = wb;
            }
            if (!std::isnan(h)) {
                hCounts[Tenth(h)] += n;
                AddPair(hdb, h, db, n);
            }
        }
    }
    // These dew points enter only the frequency table. They have no dry bulb beside them, so dpdb
    // is left alone.
    if (humid)
        for (const auto& [k, n] : Counts(FDpAlone))
            dpCounts[k] += n;
    const std::map<long, TWindBin> dbws = Pairs(FDbWs);

    double coldest = 0, hottest = 0;
    for (int m = 1; m <= 12; ++m) {
        const auto k = static_cast<std::size_t>(m);
        if (FMonthCount[k] == 0) continue;
        const double mean = FMonthSum[k] / static_cast<double>(FMonthCount[k]);
        // Month 0 means none chosen yet, so the first month with data is taken whatever its mean.
        // The strict comparisons let the earlier month win a tie.
        if (out.ColdMonth == 0 || mean < coldest) out.ColdMonth = m, coldest = mean;
        if (out.HotMonth == 0 || mean > hottest) out.HotMonth = m, hottest = mean;
    }

    const TFrequencyTable dbTable(Counts(FDb));
    const double heat996 = dbTable.Below(0.4);
    out.Col(14) = heat996;
    out.Col(15) = dbTable.Below(1.0);
    const TFrequencyTable wsTable(Counts(FWs));
    out.Col(16) = wsTable.Exceeded(1.0);
    out.Col(17) = wsTable.Exceeded(2.5);
    out.Col(18) = wsTable.Exceeded(5.0);
    // The wind speeds of the coldest month can be looked up only once that month is known. Without
    // any dry bulb there is none, and columns 19 to 22 stay NaN.
    if (out.ColdMonth > 0) {
        const auto k = static_cast<std::size_t>(out.ColdMonth);
        const TFrequencyTable t(Counts(FMonthWs[k]));
        const auto wsdb = Pairs(FMonthWsDb[k]);
        const double w04 = t.Exceeded(0.4), w1 = t.Exceeded(1.0);
        out.Col(19) = w04;
        out.Col(20) = MeanCoincident(wsdb, w04, WindSpeedBin);
        out.Col(21) = w1;
        out.Col(22) = MeanCoincident(wsdb, w1, WindSpeedBin);
    }
    // Mean coincident wind speed and prevailing direction (from the hours
    // with wind, the bin widened until it holds CoincidentMinHours of them).
    auto wind = [&](double designDB, int col) {
        const auto [a, b] = Window(dbws, designDB, TemperatureBin);
        std::size_t n = 0;
        double sum = 0;
        for (auto i = a; i != b; ++i)
            n += i->second.N, sum += i->second.Other;
        if (n == 0) return;
        out.Col(col) = sum / static_cast<double>(n);
        const std::size_t total = Total(dbws);
        std::array<std::size_t, 36> sectors{};
        // The direction has its own window, wider than the speed's if need be, because calm hours
        // fill bins without adding a direction. Asking Window for one hour leaves the widening to
        // this loop, which ends when enough directions are found or when all pairs are in.
        for (int step = 0;; ++step) {
            const auto [c, d] = Window(dbws, designDB, TemperatureBin * (1.0 + 0.2 * step), 1);
            sectors.fill(0);
            std::size_t pairs = 0, dirs = 0;
            for (auto i = c; i != d; ++i) {
                pairs += i->second.N;
                for (std::size_t s = 0; s < 36; ++s)
                    sectors[s] += i->second.Sectors[s], dirs += i->second.Sectors[s];
            }
            if (dirs >= CoincidentMinHours || pairs == total) {
                // The fullest sector times 10 is the direction in degrees: sector 27 gives 270 and
                // north gives 0. The first of equally full sectors is taken, and with calm hours
                // alone the direction stays NaN.
                if (dirs > 0)
                    out.Col(col + 1) = 10.0 * static_cast<double>(
                                                  std::max_element(sectors.begin(), sectors.end()) -
                                                  sectors.begin());
                return;
            }
        }
    };
    wind(heat996, 23);
    wind(dbTable.Exceeded(0.4), 25);

    if (Years() >= std::max(1, FMinExtremeYears)) {
        out.Col(27) = Mean(FYearMax);
        out.Col(28) = Mean(FYearMin);
        out.Col(29) = StdDev(FYearMax);
        out.Col(30) = StdDev(FYearMin);
    }

    const TFrequencyTable wbTable(wbCounts), dpTable(dpCounts), hTable(hCounts);
    const double upper[3] = {0.4, 1.0, 2.0};
    // Each pass fills one level in four column groups, the design value first and its companions
    // after it. For k = 1 these are 33 and 34 for dry bulb, 39 and 40 for wet bulb, 46 to 48 for
    // dew point and 62 and 63 for enthalpy.
    for (int k = 0; k < 3; ++k) {
        const double db = dbTable.Exceeded(upper[k]);
        out.Col(31 + 2 * k) = db;
        out.Col(32 + 2 * k) = MeanCoincidentAt(dbwb, db, TemperatureBin);
        const double wb = wbTable.Exceeded(upper[k]);
        out.Col(37 + 2 * k) = wb;
        out.Col(38 + 2 * k) = MeanCoincidentAt(wbdb, wb, TemperatureBin);
        const double dp = dpTable.Exceeded(upper[k]);
        out.Col(43 + 3 * k) = dp;
        out.Col(44 + 3 * k) = HR(dp);
        out.Col(45 + 3 * k) = MeanCoincidentAt(dpdb, dp, TemperatureBin);
        // Enthalpy and dry bulb are not in the same unit, so the coincident value is the plain
        // mean and not the mean difference used for the temperatures.
        const double h = hTable.Exceeded(upper[k]);
        out.Col(60 + 2 * k) = h;
        out.Col(61 + 2 * k) = MeanCoincident(hdb, h, EnthalpyBin);
    }
    const double lower[2] = {0.4, 1.0};
    for (int k = 0; k < 2; ++k) {
        const double dp = dpTable.Below(lower[k]);
        out.Col(52 + 3 * k) = dp;
        out.Col(53 + 3 * k) = HR(dp);
        out.Col(54 + 3 * k) = MeanCoincidentAt(dpdb, dp, TemperatureBin);
    }
    // The highest wet bulb as calculated, not rounded to a tenth as in the counts.
    out.Col(59) = maxWb;

    // Months take their columns in steps of two: dry bulb from 66 in January to 88 in December and
    // wet bulb from 90 to 112, each followed by its coincident value. The mean daily ranges take
    // one column each, 114 to 125.
    for (int m = 1; m <= 12; ++m) {
        const auto k = static_cast<std::size_t>(m);
        const double dbDesign = TFrequencyTable(Counts(FMonthDb[k])).Exceeded(2.0);
        out.Col(66 + 2 * (m - 1)) = dbDesign;
        if (humid) {
            out.Col(67 + 2 * (m - 1)) = MeanCoincidentAt(monthDbWb[k], dbDesign, TemperatureBin);
            const double wbDesign = TFrequencyTable(monthWb[k]).Exceeded(2.0);
            out.Col(90 + 2 * (m - 1)) = wbDesign;
            out.Col(91 + 2 * (m - 1)) = MeanCoincidentAt(monthWbDb[k], wbDesign, TemperatureBin);
        }
        if (FRangeCount[k] > 0)
            out.Col(113 + m) = FRangeSum[k] / static_cast<double>(FRangeCount[k]);
    }
    // Copies the hottest month's daily range, so it must come after the loop that fills those
    // columns.
    if (out.HotMonth > 0) out.Col(58) = out.Col(113 + out.HotMonth);
    Store(out, record);
}

void AddScreenReport(TScreenReport& to, const TScreenReport& from) {
    to.Hours += from.Hours;
    for (std::size_t e = 0; e < ElementCount; ++e) {
        to.Present[e] += from.Present[e];
        for (std::size_t c = 0; c < CheckCount; ++c)
            to.Dropped[e][c] += from.Dropped[e][c];
        for (std::size_t m = 0; m < 13; ++m)
            to.MonthUsable[e][m] += from.MonthUsable[e][m];
    }
    for (std::size_t m = 0; m < 13; ++m)
        to.MonthHours[m] += from.MonthHours[m];
}

// Fills row whatever the number of usable years, so a caller that needs longterm::MinYears has to
// look at Years in the result.
TLongTermResult ComputeLongTerm(std::vector<TIsdYearFile> files, int offsetMinutes,
                                TStationRecord& row,
                                const std::function<void(int done, int total)>& yearDone) {
    std::sort(files.begin(), files.end(),
              [](const TIsdYearFile& a, const TIsdYearFile& b) { return a.Year < b.Year; });
    TLongTermResult out;
    TLongTermStats stats(row.StdP);
    std::map<int, TIsdYear> held; // read years still needed
    std::map<int, std::string> paths;
    for (const auto& f : files)
        paths[f.Year] = f.Path;
    // Reads a year's file at the first request and keeps it, so its reader errors are reported
    // once although up to three local years ask for it. A skipped file stays in held too, which
    // saves reading it again, but is returned as null like a year without a file.
    auto yearOf = [&](int y) -> const TIsdYear* {
        const auto p = paths.find(y);
        if (p == paths.end()) return nullptr;
        auto h = held.find(y);
        if (h == held.end()) {
            h = held.emplace(y, ReadIsdLiteFile(p->second)).first;
            out.Errors.insert(out.Errors.end(), h->second.Errors.begin(), h->second.Errors.end());
        }
        return h->second.Skipped ? nullptr : &h->second;
    };
    int done = 0;
    for (const auto& [year, path] : paths) {
        // Reporting at the start of the next pass covers the years left by continue as well; the
        // last year is reported after the loop.
        if (yearDone && done > 0) yearDone(done, static_cast<int>(paths.size()));
        ++done;
        const TIsdYear* own = yearOf(year);
        // Work on 2015 still needs 2014 for its 31 December, but nothing older. Years ascend, so a
        // dropped file is not asked for again.
        while (!held.empty() && held.begin()->first < year - 1)
            held.erase(held.begin());
        if (own == nullptr) {
            out.LeftOut.emplace_back(year, "the year's file is unusable");
            continue;
        }
        std::vector<TIsdHour> hours;
        // With an offset of 0, hour 24 of 31 December is the 00:00 UTC observation of the next
        // year's file; zones ahead of UTC take their first hours from the previous one. A missing
        // neighbour only leaves those hours empty.
        for (int y : {year - 1, year, year + 1})
            if (const TIsdYear* f = yearOf(y)) {
                // Only the hours that can fall into the local year.
                for (const TIsdHour& h : f->Hours)
                    if (y == year ||
                        (y < year ? h.Month == 12 && h.Day == 31 : h.Month == 1 && h.Day == 1))
                        hours.push_back(h);
            }
        std::vector<THour> grid = LocalYearGrid(year, hours, offsetMinutes);
        hours.clear();
        // Screening comes before the completeness tests, so that values it drops count as missing
        // there.
        const TScreenReport report = ScreenHours(grid);
        const TYearCheck db = CheckYear(grid, ElDryBulb);
        if (!db.Complete) {
            out.LeftOut.emplace_back(year, "dry bulb: " + db.Reason());
            continue;
        }
        // An incomplete dew point does not cost the year: its dry bulbs and winds are still added,
        // only its humidity is left out.
        const bool humid = CheckYear(grid, ElDewPoint).Complete;
        stats.AddYear(grid, humid);
        AddScreenReport(out.Screen, report);
        out.Years.push_back(year);
        if (humid) ++out.HumidityYears;
    }
    if (yearDone) yearDone(done, static_cast<int>(paths.size()));
    stats.Compute(row);
    return out;
}

} // namespace aerolune::design
