#include "screening.h"

#include "fixedpoint.h"
#include "vaporel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace aerolune::design {

const std::array<const char*, ElementCount> ElementNames = {"dry bulb", "dew point", "wind speed",
                                                             "wind direction"};
const std::array<const char*, CheckCount> CheckNames = {"range", "spike", "persistence",
                                                         "outlier", "interpolation",
                                                         "consistency", "excursion", "dry-air",
                                                         "ramp"};

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Values are read to a tenth: a difference that equals a threshold in tenths
// may come out a hair below it in binary, and "a step or more" includes it.
constexpr double Tenths = 1e-9;

double THour::*const Members[ElementCount] = {&THour::DryBulb, &THour::DewPoint, &THour::WindSpeed,
                                              &THour::WindDir};

// The hours of the year grouped by month and hour of the day: the column
// of each hour (month x 24 + hour of the day from 0) and the hours of each
// column, in their order.
class TColumns {
  public:
    static constexpr std::size_t Count = 13 * 24;

    static std::size_t Of(int month, int hour) {
        return static_cast<std::size_t>(month * 24 + (hour + 24) % 24);
    }

    explicit TColumns(const std::vector<THour>& hours)
        : FColumn(hours.size()), FHours(hours.size()) {
        for (std::size_t i = 0; i < hours.size(); ++i) {
            FColumn[i] = Of(hours[i].Month, hours[i].Hour - 1);
            ++FStart[FColumn[i] + 1];
        }
        for (std::size_t c = 0; c < Count; ++c)
            FStart[c + 1] += FStart[c];
        std::array<std::size_t, Count> next;
        std::copy(FStart.begin(), FStart.end() - 1, next.begin());
        for (std::size_t i = 0; i < hours.size(); ++i)
            FHours[next[FColumn[i]]++] = i;
        for (std::size_t c = 0; c < Count; ++c)
            FLargest = std::max(FLargest, FStart[c + 1] - FStart[c]);
    }

    std::size_t ColumnOf(std::size_t hour) const { return FColumn[hour]; }
    // Where the column's hours begin among all the hours ordered by column.
    std::size_t Start(std::size_t column) const { return FStart[column]; }
    const std::size_t* Begin(std::size_t column) const { return FHours.data() + FStart[column]; }
    const std::size_t* End(std::size_t column) const { return FHours.data() + FStart[column + 1]; }
    // The most hours in one column.
    std::size_t Largest() const { return FLargest; }

  private:
    std::vector<std::size_t> FColumn, FHours;
    std::array<std::size_t, Count + 1> FStart{};
    std::size_t FLargest = 0;
};

class TClimate;

// The hours of one element under screening: its values (a copy side by
// side, kept equal to the hours') and which test, if any, dropped each.
class TSeries {
  public:
    TSeries(std::vector<THour>& hours, const TColumns& columns, TElement e, TScreenReport& report)
        : FHours(hours), FColumns(columns), FMember(Members[e]), FElement(e), FReport(report),
          FValues(hours.size()), FDropped(hours.size(), false) {
        for (std::size_t i = 0; i < hours.size(); ++i)
            FValues[i] = hours[i].*FMember;
    }
    ~TSeries();

    std::size_t Size() const { return FValues.size(); }
    double At(std::size_t i) const { return FValues[i]; }
    bool Valid(std::size_t i) const { return !std::isnan(At(i)); }
    bool Dropped(std::size_t i) const { return FDropped[i]; }
    int Month(std::size_t i) const { return FHours[i].Month; }
    int Hour(std::size_t i) const { return FHours[i].Hour; }
    const TColumns& Columns() const { return FColumns; }
    // The hours dropped so far, in the order they were dropped.
    const std::vector<std::size_t>& Drops() const { return FDrops; }

    void Drop(std::size_t i, TCheck why) {
        if (!Valid(i)) return;
        FHours[i].*FMember = FValues[i] = NaN;
        FDropped[i] = true;
        FDrops.push_back(i);
        ++FReport.Dropped[FElement][why];
    }

    // The climate of the values as they are now (see TClimate). One object,
    // brought up to date at each call: a test that keeps it while it drops
    // values goes on seeing the climate it started from.
    const TClimate& Climate();

  private:
    std::vector<THour>& FHours;
    const TColumns& FColumns;
    double THour::*FMember;
    TElement FElement;
    TScreenReport& FReport;
    std::vector<double> FValues;
    std::vector<bool> FDropped;
    std::vector<std::size_t> FDrops;
    std::unique_ptr<TClimate> FClimate;
};

void RangeTest(TSeries& s, double lo, double hi) {
    for (std::size_t i = 0; i < s.Size(); ++i)
        if (s.Valid(i) && (s.At(i) < lo || s.At(i) > hi)) s.Drop(i, CkRange);
}

// Runs of 1 to SpikeHours values (shortest first) that leave both
// neighbours by more than Step on the same side (upward only when UpOnly),
// the neighbours agreeing within Step. A value already dropped inside the
// run does not stop it.
void SpikeTest(TSeries& s, double step, bool upOnly) {
    const std::size_t n = s.Size();
    for (std::size_t len = 1; len <= static_cast<std::size_t>(screen::SpikeHours); ++len) {
        for (std::size_t i = 1; i + len < n; ++i) {
            const std::size_t after = i + len;
            if (!s.Valid(i - 1) || !s.Valid(after)) continue;
            const double a = s.At(i - 1), b = s.At(after);
            if (std::fabs(a - b) > step) continue;
            int side = 0;
            bool spike = true, any = false;
            for (std::size_t k = i; k < after && spike; ++k) {
                if (!s.Valid(k)) {
                    spike = s.Dropped(k);
                    continue;
                }
                const double x = s.At(k);
                const int here = x - a > step && x - b > step    ? 1
                                 : a - x > step && b - x > step ? -1
                                                                : 0;
                spike = here != 0 && (side == 0 || here == side);
                side = here;
                any = true;
            }
            if (spike && any && !(upOnly && side < 0))
                for (std::size_t k = i; k < after; ++k)
                    s.Drop(k, CkSpike);
        }
    }
}

// The median of the values and their robust spread (IQR / 1.349, at least
// OutlierMinSpread). Each quartile is the value at its fraction of the
// ordered values, linear between neighbours; only the order statistics it
// needs are found (the values are reordered).
struct TCentre {
    double Median, Spread;
};
// ranks(r) gives the r-th smallest of the n values (r from 0) and the next
// one (the same again when there is none); it is asked for rising ranks.
template <class TRanks> TCentre CentreOf(std::size_t n, TRanks ranks) {
    auto quantile = [&](double q) {
        const double pos = q * static_cast<double>(n - 1);
        const auto lo = static_cast<std::size_t>(std::floor(pos));
        const auto [below, above] = ranks(lo);
        return below + (pos - static_cast<double>(lo)) * (above - below);
    };
    const double q1 = quantile(0.25), median = quantile(0.5), q3 = quantile(0.75);
    return {median, std::max(screen::OutlierMinSpread, (q3 - q1) / 1.349)};
}

TCentre Centre(std::vector<double>& v) {
    const std::size_t n = v.size();
    auto from = v.begin();
    return CentreOf(n, [&](std::size_t lo) {
        const auto at = v.begin() + static_cast<std::ptrdiff_t>(lo);
        std::nth_element(from, at, v.end());
        from = at;
        return std::pair{*at, lo + 1 < n ? *std::min_element(at + 1, v.end()) : *at};
    });
}

// As Centre, of n values in order.
TCentre SortedCentre(const double* v, std::size_t n) {
    return CentreOf(n, [&](std::size_t lo) {
        return std::pair{v[lo], v[lo + 1 < n ? lo + 1 : lo]};
    });
}

// The median and robust spread of an element per month and hour of the
// day, each from the station's usable values of that month at that hour and
// the hours either side.
class TClimate {
  public:
    explicit TClimate(const TSeries& s)
        : FSeries(s), FSeen(s.Drops().size()), FSorted(s.Size()),
          FMerged(3 * s.Columns().Largest()), FValues(3 * s.Columns().Largest()) {
        for (std::size_t c = 0; c < TColumns::Count; ++c)
            SortColumn(c);
        for (std::size_t k = 0; k < TColumns::Count; ++k)
            Compute(k);
    }

    // Brings the climate up to the series' values now: only the columns
    // that hold an hour dropped since, and the slots that hold them, are
    // taken again.
    void Update() {
        const std::vector<std::size_t>& drops = FSeries.Drops();
        if (FSeen == drops.size()) return;
        std::array<bool, TColumns::Count> column{}, slot{};
        for (std::size_t j = FSeen; j < drops.size(); ++j)
            column[FSeries.Columns().ColumnOf(drops[j])] = true;
        FSeen = drops.size();
        for (std::size_t c = 0; c < TColumns::Count; ++c) {
            if (!column[c]) continue;
            SortColumn(c);
            for (std::size_t k : Around(c))
                slot[k] = true;
        }
        for (std::size_t k = 0; k < TColumns::Count; ++k)
            if (slot[k]) Compute(k);
    }

    // Whether hour i has a usable value and a median to compare it with.
    bool Known(std::size_t i) const {
        return i < FSeries.Size() && FSeries.Valid(i) && FKnown[SlotOf(i)];
    }
    // The value's departure from its median, and the spread there.
    double Departure(std::size_t i) const { return FSeries.At(i) - FMedian[SlotOf(i)]; }
    double Spread(std::size_t i) const { return FSpread[SlotOf(i)]; }
    // The median at hour i's month and hour of the day, whether or not the
    // hour has a usable value; NaN where there is none.
    double Median(std::size_t i) const {
        return i < FSeries.Size() && FKnown[SlotOf(i)] ? FMedian[SlotOf(i)] : NaN;
    }

  private:
    std::size_t SlotOf(std::size_t i) const { return FSeries.Columns().ColumnOf(i); }

    // The slot of a month and hour holds the values of that hour's column
    // and of the columns either side (hour 0 next to hour 23); a column's
    // values are held by the same three slots.
    static std::array<std::size_t, 3> Around(std::size_t k) {
        const std::size_t month = k / 24 * 24, hour = k % 24;
        return {month + (hour + 23) % 24, k, month + (hour + 1) % 24};
    }

    // The usable values of column c in order, at the column's place.
    void SortColumn(std::size_t c) {
        const TColumns& columns = FSeries.Columns();
        double* const first = FSorted.data() + columns.Start(c);
        double* last = first;
        for (const std::size_t* i = columns.Begin(c); i != columns.End(c); ++i)
            if (FSeries.Valid(*i)) *last++ = FSeries.At(*i);
        std::sort(first, last);
        FCount[c] = static_cast<std::size_t>(last - first);
    }

    void Compute(std::size_t k) {
        const auto [a, b, c] = Around(k);
        const std::size_t n = FCount[a] + FCount[b] + FCount[c];
        FKnown[k] = n >= 8;
        FMedian[k] = FSpread[k] = 0;
        if (!FKnown[k]) return;
        const TColumns& columns = FSeries.Columns();
        const double *sa = FSorted.data() + columns.Start(a),
                     *sb = FSorted.data() + columns.Start(b),
                     *sc = FSorted.data() + columns.Start(c);
        double* const ab = std::merge(sa, sa + FCount[a], sb, sb + FCount[b], FMerged.data());
        std::merge(FMerged.data(), ab, sc, sc + FCount[c], FValues.data());
        const TCentre centre = SortedCentre(FValues.data(), n);
        FMedian[k] = centre.Median;
        FSpread[k] = centre.Spread;
    }

    const TSeries& FSeries;
    std::size_t FSeen; // drops of the series taken into account
    // Each column's usable values in order, at the column's place among the
    // hours; FCount of them.
    std::vector<double> FSorted;
    std::array<std::size_t, TColumns::Count> FCount{};
    std::vector<double> FMerged, FValues;
    std::array<double, TColumns::Count> FMedian{}, FSpread{};
    std::array<bool, TColumns::Count> FKnown{};
};

TSeries::~TSeries() = default;

const TClimate& TSeries::Climate() {
    if (FClimate)
        FClimate->Update();
    else
        FClimate = std::make_unique<TClimate>(*this);
    return *FClimate;
}

// Whether the CorroborateHours hours after hour i in direction dir (+1 or
// -1) depart from their medians on the side of departure d by more than
// half of it: the value is left for hours that stay near it.
bool Stays(const TClimate& climate, std::size_t i, int dir, double d) {
    for (int k = 1; k <= screen::CorroborateHours; ++k) {
        const auto step = static_cast<std::size_t>(k);
        if (dir < 0 && i < step) return false;
        const std::size_t h = dir > 0 ? i + step : i - step;
        if (!climate.Known(h) || climate.Departure(h) * d <= d * d / 2) return false;
    }
    return true;
}

// Wind speed (calmIsReal): any run of PersistHours. Temperatures: a run of
// PersistHours that departs from climatology somewhere or fills whole
// calendar days, or any run of PersistHoursAlways.
void PersistenceTest(TSeries& s, bool calmIsReal) {
    const std::size_t n = s.Size();
    const TClimate& climate = s.Climate();
    auto departs = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            if (!climate.Known(k)) continue;
            const double d = std::fabs(climate.Departure(k));
            if (d > screen::PersistDeparture && d > screen::PersistZ * climate.Spread(k))
                return true;
        }
        return false;
    };
    std::size_t start = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const bool same = i < n && s.Valid(i) && s.Valid(start) && s.At(i) == s.At(start);
        if (same) continue;
        const bool stuck = s.Valid(start) && !(calmIsReal && s.At(start) == 0);
        const std::size_t len = i - start;
        const bool drop = stuck && len >= static_cast<std::size_t>(screen::PersistHours) &&
                          (calmIsReal || departs(start, i) ||
                           len >= static_cast<std::size_t>(screen::PersistHoursAlways) ||
                           (s.Hour(start) == 1 && len % 24 == 0));
        if (drop)
            for (std::size_t k = start; k < i; ++k)
                s.Drop(k, CkPersistence);
        start = i;
    }
}

// Whether the dry-bulb spell [from, to) is a cold air mass: its coldest
// hour is reached from the hour before the spell in hourly steps of at most
// SmoothStep, every hour usable, and the dew point there lies below its own
// median by at least half as much as the dry bulb does.
bool ColdAirMass(const TSeries& db, const TClimate& climate, const TClimate& dpClimate,
                 std::size_t from, std::size_t to) {
    if (from == 0 || !db.Valid(from - 1)) return false;
    std::size_t coldest = to;
    for (std::size_t k = from; k < to; ++k) {
        if (!climate.Known(k)) return false;
        if (coldest == to || climate.Departure(k) < climate.Departure(coldest)) coldest = k;
    }
    if (coldest == to || climate.Departure(coldest) >= 0) return false;
    for (std::size_t k = from; k <= coldest; ++k)
        if (std::fabs(db.At(k) - db.At(k - 1)) > screen::SmoothStep + 1e-9) return false;
    return dpClimate.Known(coldest) &&
           dpClimate.Departure(coldest) <= climate.Departure(coldest) / 2;
}

// The least departures of a far-out value above and below the median, and
// below it for a spell that begins or ends abruptly.
struct TLeast {
    double Up, Down, DownAbrupt;
};

// climate is that of the series; dpClimate, given for the dry bulb, that of
// the dew point: a cold spell that the air mass explains (reached smoothly,
// the dew point falling with it) stays.
void OutlierTest(TSeries& s, const TClimate& climate, TLeast least, double step, bool needAbrupt,
                 const TClimate* dpClimate = nullptr) {
    const std::size_t n = s.Size();
    // Whether hour i departs by more than z spreads and the least departure
    // (times share) on its side; below only when down is given.
    auto beyond = [&](std::size_t i, double z, double share, std::optional<double> down) {
        if (!climate.Known(i)) return false;
        const double d = climate.Departure(i);
        if (down && d >= 0) return false;
        const double leastHere = share * (d >= 0 ? least.Up : down.value_or(least.Down));
        return std::fabs(d) > leastHere && std::fabs(d) > z * climate.Spread(i);
    };
    // A spell begins or ends abruptly where the hour outside it is an
    // ordinary one (within OutlierOrdinaryZ spreads of the median) and the
    // step to it exceeds the element's step, or where that hour has no
    // usable value.
    auto abrupt = [&](std::size_t inside, std::size_t outside) {
        if (!s.Valid(outside)) return true;
        const bool ordinary = !climate.Known(outside) ||
                              std::fabs(climate.Departure(outside)) <=
                                  screen::OutlierOrdinaryZ * climate.Spread(outside);
        return ordinary && std::fabs(s.At(inside) - s.At(outside)) > step;
    };
    // Spells: consecutive hours beyond the spell threshold, or already
    // dropped. The first pass drops far-out spells (an hour dropped by an
    // earlier test also makes its spell far out) and any spell that leaves
    // and comes back abruptly; the second, for least.DownAbrupt, spells
    // below that begin or end abruptly.
    auto pass = [&](std::optional<double> down) {
        auto inSpell = [&](std::size_t i) {
            return s.Dropped(i) || beyond(i, screen::OutlierSpellZ, 0.5, down);
        };
        for (std::size_t i = 0; i < n;) {
            if (!inSpell(i)) {
                ++i;
                continue;
            }
            std::size_t end = i;
            bool far = false;
            for (; end < n && inSpell(end); ++end)
                far = far || s.Dropped(end) || beyond(end, screen::OutlierZ, 1.0, down);
            const bool in = i > 0 && abrupt(i, i - 1), out = end < n && abrupt(end - 1, end);
            if (far && dpClimate && ColdAirMass(s, climate, *dpClimate, i, end)) far = false;
            const bool drop = down ? far && (in || out)
                                   : (far && (!needAbrupt || in || out)) || (in && out);
            if (drop)
                for (std::size_t k = i; k < end; ++k)
                    s.Drop(k, CkOutlier);
            i = end;
        }
    };
    pass(std::nullopt);
    if (least.DownAbrupt < least.Down) pass(least.DownAbrupt);
}


// The end of the straight run that starts at hour i and goes in direction
// dir (+1 or -1): the last hour reached by hourly increments that agree
// within InterpTolerance, all of them usable. Returns i when there is no
// such hour.
std::size_t StraightRunEnd(const TSeries& s, std::size_t i, int dir) {
    const std::size_t n = s.Size();
    auto next = [&](std::size_t k) {
        return dir > 0 ? (k + 1 < n ? k + 1 : n) : (k > 0 ? k - 1 : n);
    };
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    std::size_t end = i;
    for (std::size_t k = next(i); k < n && s.Valid(k); k = next(k)) {
        const double step = s.At(k) - s.At(end);
        lo = std::min(lo, step);
        hi = std::max(hi, step);
        if (hi - lo > screen::InterpTolerance + 1e-9) break;
        end = k;
    }
    return end;
}

// An extreme hour joined to ordinary hours by a straight line (a gap filled
// by interpolation from a bad value): the hour and the straight runs either
// side of it are dropped, the ordinary hour at the run's end stays.
// Upward excursions only when upOnly (wind speed: calms are real).
// climate is that of the series; the dew point's and wind speed's climates,
// given for the dry bulb, may show the extreme real.
void InterpolationTest(TSeries& s, const TClimate& climate, double departure, double jump,
                       bool upOnly, const TClimate* dpClimate = nullptr,
                       const TClimate* wsClimate = nullptr) {
    const std::size_t n = s.Size();
    auto extreme = [&](std::size_t i) {
        if (!climate.Known(i)) return false;
        const double d = climate.Departure(i);
        if (upOnly && d < 0) return false;
        return std::fabs(d) > departure && std::fabs(d) > screen::InterpZ * climate.Spread(i);
    };
    auto ordinary = [&](std::size_t i) {
        if (!climate.Known(i)) return false;
        const double d = std::fabs(climate.Departure(i));
        return d <= screen::InterpOrdinary ||
               d <= screen::OutlierOrdinaryZ * climate.Spread(i);
    };
    auto steps = [](std::size_t a, std::size_t b) { return a > b ? a - b : b - a; };
    // A real extreme: the hours beyond a peak that is left at once stay
    // near it, or a hot peak comes with dry air and a strong wind.
    auto corroborated = [&](std::size_t i, double d, const bool back[2], const bool towards[2]) {
        for (int side = 0; side < 2; ++side) {
            if (back[side] || towards[side] || !back[1 - side]) continue;
            if (Stays(climate, i, side == 0 ? -1 : 1, d)) return true;
        }
        return d > 0 && dpClimate->Known(i) && wsClimate && wsClimate->Known(i) &&
               dpClimate->Departure(i) <= -screen::HotDryDewPoint &&
               wsClimate->Departure(i) >= screen::HotDryWind;
    };
    std::vector<std::pair<std::size_t, std::size_t>> spans; // [from, to] to drop
    for (std::size_t i = 0; i < n; ++i) {
        if (!extreme(i)) continue;
        const double d = climate.Departure(i);
        std::size_t ends[2];
        bool towards[2], back[2];
        for (int side = 0; side < 2; ++side) {
            const int dir = side == 0 ? -1 : 1;
            ends[side] = StraightRunEnd(s, i, dir);
            // A long straight run heading against the departure; it joins
            // the extreme to the ordinary values when it ends at an ordinary
            // hour, at least halfway there, or beyond the median.
            towards[side] = ends[side] != i && (s.At(ends[side]) - s.At(i)) * d < 0 &&
                            steps(ends[side], i) >= static_cast<std::size_t>(screen::InterpSteps);
            const double dEnd = climate.Known(ends[side]) ? climate.Departure(ends[side]) : d;
            back[side] = towards[side] &&
                         (ordinary(ends[side]) || std::fabs(dEnd) <= std::fabs(d) / 2 ||
                          dEnd * d < 0);
        }
        // The other side leaves the extreme abruptly (a step of InterpJump
        // or more, or no usable value) or by a long straight run of its
        // own: a lone value with lines drawn to it. (A clear night cooling
        // in even steps to a frost goes on smoothly on its other side.)
        auto abrupt = [&](int side) {
            const std::size_t k = side == 0 ? i - 1 : i + 1;
            if ((side == 0 && i == 0) || k >= n) return false;
            return towards[side] || !s.Valid(k) ||
                   std::fabs(s.At(k) - s.At(i)) >= jump;
        };
        if (!(back[0] && abrupt(1)) && !(back[1] && abrupt(0))) continue;
        if (dpClimate && corroborated(i, d, back, towards)) continue;
        // Drop up to the ordinary hour on a joining side; on the other side
        // the inner hours of a straight run of two or more increments.
        std::size_t from = i, to = i;
        if (back[0] || steps(ends[0], i) >= 2) from = ends[0] + 1;
        if (back[1] || steps(ends[1], i) >= 2) to = ends[1] - 1;
        spans.emplace_back(std::min(from, i), std::max(to, i));
    }
    for (const auto& [from, to] : spans)
        for (std::size_t k = from; k <= to; ++k)
            s.Drop(k, CkInterpolation);
}

// How far the values of the hours [from, to) lie beyond both neighbours
// (the hours from - 1 and to) on the side (+1 above, -1 below): the least
// (every hour) or the most (some hour) of their departures from the nearer
// neighbour. Hours dropped earlier are passed over; -infinity when a
// neighbour or an hour not dropped earlier has no usable value, or no hour
// has one.
struct TBeyond {
    double Least, Most;
};
TBeyond Beyond(const TSeries& s, std::size_t from, std::size_t to, int side) {
    constexpr double none = -std::numeric_limits<double>::infinity();
    if (from == 0 || to >= s.Size() || !s.Valid(from - 1) || !s.Valid(to)) return {none, none};
    const double a = s.At(from - 1), b = s.At(to);
    double least = -none, most = none;
    for (std::size_t k = from; k < to; ++k) {
        if (!s.Valid(k)) {
            if (!s.Dropped(k)) return {none, none};
            continue;
        }
        const double x = side * (s.At(k) - (side > 0 ? std::max(a, b) : std::min(a, b)));
        least = std::min(least, x);
        most = std::max(most, x);
    }
    return most == none ? TBeyond{none, none} : TBeyond{least, most};
}

// Whether the first hour of [from, to) alone shows that Beyond(s, from, to,
// side).Least falls short of least: a quick test before the whole run's.
bool FallsShort(const TSeries& s, std::size_t from, std::size_t to, int side, double least) {
    if (from == 0 || to >= s.Size() || !s.Valid(from - 1) || !s.Valid(to)) return true;
    if (!s.Valid(from)) return !s.Dropped(from);
    const double a = s.At(from - 1), b = s.At(to);
    return side * (s.At(from) - (side > 0 ? std::max(a, b) : std::min(a, b))) < least;
}

// Whether FallsShort holds on both sides, by up above and by down below:
// the common case, judged from the three values at once.
inline bool BothFallShort(const TSeries& s, std::size_t from, std::size_t to, double up,
                          double down) {
    if (from == 0 || to >= s.Size() || !s.Valid(from - 1) || !s.Valid(to)) return true;
    if (!s.Valid(from)) return !s.Dropped(from);
    const double a = s.At(from - 1), b = s.At(to), x = s.At(from);
    return x - std::max(a, b) < up && -(x - std::min(a, b)) < down;
}

// Whether the wind turns by WindTurn degrees or more as the run [from, to)
// begins (its first hour against either of the two hours before it) or as
// it ends (its last hour against either of the two after it), each hour
// with a usable direction and a wind of at least WindTurnSpeed: a sea
// breeze or a front brings its air.
bool WindTurns(const TSeries& wd, const TSeries& ws, std::size_t from, std::size_t to) {
    auto usable = [&](std::size_t k) {
        return k < wd.Size() && wd.Valid(k) && ws.Valid(k) && ws.At(k) >= screen::WindTurnSpeed;
    };
    auto turns = [&](std::size_t a, std::size_t b) {
        if (!usable(a) || !usable(b)) return false;
        const double d = std::fabs(wd.At(a) - wd.At(b));
        return std::min(d, 360 - d) >= screen::WindTurn;
    };
    const std::size_t last = to - 1;
    return (from >= 1 && turns(from, from - 1)) || (from >= 2 && turns(from, from - 2)) ||
           turns(last, to) || turns(last, to + 1);
}

// The range of the usable dry bulbs of the hours [from - 2, to + 2).
double DryBulbRange(const TSeries& db, std::size_t from, std::size_t to) {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (std::size_t k = from >= 2 ? from - 2 : 0; k < std::min(to + 2, db.Size()); ++k)
        if (db.Valid(k)) lo = std::min(lo, db.At(k)), hi = std::max(hi, db.At(k));
    return hi >= lo ? hi - lo : 0;
}

// Short excursions of the dew point with the dry bulb not moving with it,
// and long ones that leave and come back by a step; the dew points of the
// run go. Runs of one hour are judged first.
void DewPointExcursionTest(TSeries& dp, const TSeries& db, const TSeries& wd,
                           const TSeries& ws) {
    const std::size_t n = dp.Size();
    for (std::size_t len = 1; len <= static_cast<std::size_t>(screen::ExcursionHoursLong); ++len) {
        const bool shortRun = len <= static_cast<std::size_t>(screen::ExcursionHours);
        const double up =
            shortRun ? screen::DewPointExcursion - Tenths : screen::DewPointExcursion / 2;
        const double down =
            shortRun ? screen::DewPointExcursionDown - Tenths : screen::DewPointExcursionDown / 2;
        for (std::size_t i = 1; i + len < n; ++i) {
            const std::size_t end = i + len;
            if (BothFallShort(dp, i, end, up, down)) continue;
            for (int side : {1, -1}) {
                const double step =
                    side > 0 ? screen::DewPointExcursion : screen::DewPointExcursionDown;
                const double least = side > 0 ? up : down;
                if (FallsShort(dp, i, end, side, least)) continue;
                if (!shortRun && !(dp.Valid(i) && dp.Valid(end - 1) &&
                                   side * (dp.At(i) - dp.At(i - 1)) >= step &&
                                   side * (dp.At(end - 1) - dp.At(end)) >= step))
                    continue;
                const TBeyond run = Beyond(dp, i, end, side);
                if (run.Least < least) continue;
                // The dry bulb moving with it: cooling as the air moistens;
                // as it dries, changing either way over the run and the
                // two hours either side of it.
                const double rise = run.Least;
                const bool dbMoves = side > 0 ? Beyond(db, i, end, -1).Most >= rise / 2
                                              : DryBulbRange(db, i, end) >= rise / 2;
                if (dbMoves || (!shortRun && WindTurns(wd, ws, i, end))) continue;
                for (std::size_t k = i; k < end; ++k)
                    dp.Drop(k, CkExcursion);
            }
        }
    }
}

// Humid spells that leave and come back by a step within an hour, far
// above the month's usual dew points, the dry bulb not cooling with them:
// the dew points of the spell go.
void HumidSpellTest(TSeries& dp, const TSeries& db) {
    const std::size_t n = dp.Size();
    std::array<std::vector<double>, 13> values;
    for (std::size_t i = 0; i < n; ++i)
        if (dp.Valid(i)) values[static_cast<std::size_t>(dp.Month(i))].push_back(dp.At(i));
    std::array<std::optional<TCentre>, 13> month;
    for (std::size_t m = 0; m < 13; ++m)
        if (values[m].size() >= 8) month[m] = Centre(values[m]);
    auto far = [&](std::size_t k) {
        const auto& c = month[static_cast<std::size_t>(dp.Month(k))];
        if (!dp.Valid(k) || !c) return false;
        const double d = dp.At(k) - c->Median;
        return d > screen::HumidSpellLeast && d > screen::HumidSpellZ * c->Spread;
    };
    const double step = screen::HumidSpellStep;
    for (std::size_t len = 1; len <= static_cast<std::size_t>(screen::ExcursionHoursLong); ++len)
        for (std::size_t i = 1; i + len < n; ++i) {
            const std::size_t end = i + len;
            if (!dp.Valid(i - 1) || !dp.Valid(i) || !dp.Valid(end - 1) || !dp.Valid(end) ||
                dp.At(i) - dp.At(i - 1) < step || dp.At(end - 1) - dp.At(end) < step)
                continue;
            const TBeyond run = Beyond(dp, i, end, 1);
            if (run.Least < step / 2) continue;
            bool anyFar = false;
            for (std::size_t k = i; k < end && !anyFar; ++k)
                anyFar = far(k);
            if (!anyFar || Beyond(db, i, end, -1).Most >= run.Least / 2) continue;
            for (std::size_t k = i; k < end; ++k)
                dp.Drop(k, CkExcursion);
        }
}

// The wet bulb of hour k at ScreenPressure; NaN without a dry bulb and a dew
// point. Air above saturation is taken as saturated.
double WetBulbAt(const TSeries& db, const TSeries& dp, std::size_t k) {
    if (!db.Valid(k) || !dp.Valid(k)) return NaN;
    const double t = db.At(k);
    return std::min(
        t, WetBulb(screen::ScreenPressure, t, std::min(dp.At(k), t), VAPOREL_KIND_DEWPOINT));
}

// Short moist excursions of the dew point that raise the wet bulb above both
// neighbours', which the cooling that came with them cannot: their dew
// points go.
void WetBulbRiseTest(TSeries& dp, const TSeries& db) {
    const std::size_t n = dp.Size();
    const double least = screen::DewPointExcursion - Tenths;
    for (std::size_t len = 1; len <= static_cast<std::size_t>(screen::ExcursionHours); ++len)
        for (std::size_t i = 1; i + len < n; ++i) {
            const std::size_t end = i + len;
            if (FallsShort(dp, i, end, 1, least) || Beyond(dp, i, end, 1).Least < least) continue;
            const double before = WetBulbAt(db, dp, i - 1), after = WetBulbAt(db, dp, end);
            if (std::isnan(before) || std::isnan(after)) continue;
            double highest = -std::numeric_limits<double>::infinity();
            for (std::size_t k = i; k < end; ++k) {
                const double w = WetBulbAt(db, dp, k);
                if (!std::isnan(w)) highest = std::max(highest, w);
            }
            if (highest - std::max(before, after) < screen::WetBulbRise - Tenths) continue;
            for (std::size_t k = i; k < end; ++k)
                dp.Drop(k, CkExcursion);
        }
}

// Whether hour k's usable value lies beyond the spell threshold below its
// median: more than half the least departure and OutlierSpellZ spreads.
bool BeyondSpellBelow(const TClimate& climate, std::size_t k, double least) {
    if (!climate.Known(k)) return false;
    const double d = climate.Departure(k);
    return d < 0 && -d > least / 2 && -d > screen::OutlierSpellZ * climate.Spread(k);
}

// Broken spells of the dry bulb: a run of hours dropped as bad that holds a
// value (as read) far out below, with usable hours leading into it or out
// of it that lie beyond the spell threshold below; where the spell so made
// begins or ends abruptly on the values as read, those hours go.
void BrokenSpellTest(TSeries& db, const std::vector<double>& read, const TClimate& climate,
                     double least) {
    const std::size_t n = db.Size();
    auto edge = [&](std::size_t k) { return BeyondSpellBelow(climate, k, least); };
    // As the outlier test's: an ordinary hour outside, a step larger than
    // the element's, or no value in the file.
    auto abrupt = [&](std::size_t inside, std::size_t outside) {
        if (std::isnan(read[outside])) return true;
        if (!db.Valid(outside)) return false;
        const bool ordinary =
            !climate.Known(outside) || std::fabs(climate.Departure(outside)) <=
                                           screen::OutlierOrdinaryZ * climate.Spread(outside);
        return ordinary && std::fabs(read[inside] - read[outside]) > screen::DryBulbStep;
    };
    for (std::size_t a = 0; a < n;) {
        if (!db.Dropped(a)) {
            ++a;
            continue;
        }
        std::size_t b = a; // the run of dropped hours is [a, b]
        bool far = false;
        for (; b < n && db.Dropped(b); ++b)
            far = far || read[b] - climate.Median(b) < -least;
        --b;
        std::size_t from = a, to = b;
        while (from > 0 && edge(from - 1))
            --from;
        while (to + 1 < n && edge(to + 1))
            ++to;
        if (far && (from < a || to > b) &&
            ((from > 0 && abrupt(from, from - 1)) || (to + 1 < n && abrupt(to, to + 1)))) {
            for (std::size_t k = from; k < a; ++k)
                db.Drop(k, CkOutlier);
            for (std::size_t k = b + 1; k <= to; ++k)
                db.Drop(k, CkOutlier);
        }
        a = b + 1;
    }
}

// The broken sensor's other nights: hours beyond the spell threshold below
// within BrokenSpellReach hours of a run of dry bulbs dropped as bad that
// holds a value (as read) far out below, where the hours between them are
// disturbed (a dry bulb or dew point dropped, a dry-bulb step larger than
// the element's, as read). A cold night next to an ordinary day stays.
void BrokenSpellReachTest(TSeries& db, const TSeries& dp, const std::vector<double>& read,
                          const TClimate& climate, double least) {
    const std::size_t n = db.Size();
    const std::size_t reach = static_cast<std::size_t>(screen::BrokenSpellReach);
    auto edge = [&](std::size_t k) { return BeyondSpellBelow(climate, k, least); };
    // Hour k dropped, or its step to its neighbour towards the run (not the
    // step into the run itself, which the run's own tests judge).
    auto disturbed = [&](std::size_t k, std::size_t next, bool inRun) {
        return db.Dropped(k) || dp.Dropped(k) ||
               (!inRun && std::fabs(read[k] - read[next]) > screen::DryBulbStep);
    };
    // The runs as they stand before this test drops anything; hours with no
    // value in the file between dropped ones belong to the run.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t a = 0; a < n;) {
        if (!db.Dropped(a)) {
            ++a;
            continue;
        }
        std::size_t b = a; // the run is [a, b]
        bool far = false;
        for (std::size_t k = a; k < n && (db.Dropped(k) || std::isnan(read[k])); ++k)
            if (db.Dropped(k)) {
                b = k;
                far = far || read[k] - climate.Median(k) < -least;
            }
        if (far) runs.emplace_back(a, b);
        a = b + 1;
    }
    std::vector<std::size_t> drops;
    for (const auto& [a, b] : runs) {
        bool seen = false; // a disturbed hour between the run and hour k
        for (std::size_t k = a; k-- > 0 && a - k <= reach;) {
            seen = seen || disturbed(k, k + 1, k + 1 == a);
            if (seen && edge(k)) drops.push_back(k);
        }
        seen = false;
        for (std::size_t k = b + 1; k < n && k - b <= reach; ++k) {
            seen = seen || disturbed(k, k - 1, k - 1 == b);
            if (seen && edge(k)) drops.push_back(k);
        }
    }
    for (std::size_t k : drops)
        db.Drop(k, CkOutlier);
}

// Short upward excursions of the dry bulb that the dew point does not
// explain as a hot dry gust.
void DryBulbExcursionTest(TSeries& db, const TSeries& dp) {
    const std::size_t n = db.Size();
    for (std::size_t len = 1; len <= static_cast<std::size_t>(screen::ExcursionHours); ++len)
        for (std::size_t i = 1; i + len < n; ++i) {
            const std::size_t end = i + len;
            const double least = screen::DryBulbExcursion - 1e-9;
            if (FallsShort(db, i, end, 1, least) || Beyond(db, i, end, 1).Least < least) continue;
            if (Beyond(dp, i, end, -1).Most >= screen::ExcursionDryFall) continue;
            for (std::size_t k = i; k < end; ++k)
                db.Drop(k, CkExcursion);
        }
}

// Dew points below the floor that the station's own humidity sets, at hours
// whose dry bulb stays near its median (dry air that sweeps in brings its
// own temperature: a cold norther, a hot offshore wind). Returns the floor
// (-infinity when there are too few dew points to set one).
double DryAirTest(TSeries& dp, const TClimate& dbClimate) {
    std::vector<double> v;
    v.reserve(dp.Size());
    for (std::size_t i = 0; i < dp.Size(); ++i)
        if (dp.Valid(i)) v.push_back(dp.At(i));
    if (v.size() < 8) return -std::numeric_limits<double>::infinity();
    const auto [median, spread] = Centre(v);
    const double least = std::clamp(screen::DryAirBase - screen::DryAirSlope * median,
                                    screen::DryAirLeastMin, screen::DryAirBase);
    const double floor = median - std::max(least, screen::DryAirZ * spread);
    for (std::size_t i = 0; i < dp.Size(); ++i)
        if (dp.Valid(i) && dp.At(i) < floor &&
            !(dbClimate.Known(i) && std::fabs(dbClimate.Departure(i)) > screen::DryAirMove))
            dp.Drop(i, CkDryAir);
    return floor;
}

// Dew points below the dry-air floor that were kept for a dry bulb the later
// tests dropped.
void DryAirRecheck(TSeries& dp, const TSeries& db, double floor) {
    for (std::size_t i = 0; i < dp.Size(); ++i)
        if (dp.Valid(i) && dp.At(i) < floor && db.Dropped(i)) dp.Drop(i, CkDryAir);
}

// A straight line of RampSteps or more equal increments to a value that is
// left at once, back towards where the line began: the line's hours after
// its first go, unless the hours after the jump stay near the value, as
// after a real peak.
void RampTest(TSeries& s) {
    const std::size_t n = s.Size();
    const TClimate& climate = s.Climate();
    for (std::size_t i = 0; i < n; ++i) {
        if (!s.Valid(i)) continue;
        const std::size_t e = StraightRunEnd(s, i, 1);
        if (e - i < static_cast<std::size_t>(screen::RampSteps)) continue;
        const double change = s.At(e) - s.At(i);
        const double inc = change / static_cast<double>(e - i);
        if (std::fabs(inc) >= screen::RampMinStep && e + 1 < n && s.Valid(e + 1)) {
            const double back = s.At(e + 1) - s.At(e);
            if (back * change < 0 &&
                std::fabs(back) >= std::max(screen::RampJump, screen::RampBack * std::fabs(change)) &&
                !(climate.Known(e) && Stays(climate, e, 1, climate.Departure(e))))
                for (std::size_t k = i + 1; k <= e; ++k)
                    s.Drop(k, CkRamp);
        }
        i = e - 1; // a line from a later hour of this one ends where it does
    }
}
// The least departure of a far-out cold dry bulb: DryBulbDeparture, less
// on a humid station (see ColdDepartureBase).
double ColdDeparture(const TSeries& dp) {
    std::vector<double> v;
    v.reserve(dp.Size());
    for (std::size_t i = 0; i < dp.Size(); ++i)
        if (dp.Valid(i)) v.push_back(dp.At(i));
    if (v.size() < 8) return screen::DryBulbDeparture;
    return std::clamp(screen::ColdDepartureBase - Centre(v).Median, screen::ColdDepartureMin,
                      screen::DryBulbDeparture);
}
} // namespace

std::size_t TScreenReport::Usable(TElement e) const {
    return Present[e] - DroppedTotal(e);
}

std::size_t TScreenReport::DroppedTotal(TElement e) const {
    std::size_t n = 0;
    for (std::size_t c : Dropped[e])
        n += c;
    return n;
}

TScreenReport ScreenHours(std::vector<THour>& hours) {
    TScreenReport r;
    r.Hours = hours.size();
    for (int e = 0; e < ElementCount; ++e)
        for (const THour& h : hours)
            if (!std::isnan(h.*Members[e])) ++r.Present[e];

    std::vector<double> dbRead(hours.size());
    for (std::size_t i = 0; i < hours.size(); ++i)
        dbRead[i] = hours[i].DryBulb;
    const TColumns columns(hours);
    TSeries db(hours, columns, ElDryBulb, r), dp(hours, columns, ElDewPoint, r);
    TSeries ws(hours, columns, ElWindSpeed, r), wd(hours, columns, ElWindDir, r);
    RangeTest(db, screen::DryBulbMin, screen::DryBulbMax);
    RangeTest(dp, screen::DewPointMin, screen::DewPointMax);
    RangeTest(ws, 0, screen::WindSpeedMax);
    RangeTest(wd, 0, screen::WindDirMax);
    SpikeTest(db, screen::DryBulbStep, false);
    SpikeTest(dp, screen::DewPointStep, false);
    SpikeTest(ws, screen::WindSpeedStep, true); // a lull (the eye of a storm) is real
    DewPointExcursionTest(dp, db, wd, ws);
    HumidSpellTest(dp, db);
    WetBulbRiseTest(dp, db);
    DryBulbExcursionTest(db, dp);
    PersistenceTest(db, false);
    PersistenceTest(dp, false);
    PersistenceTest(ws, true);
    // Each element's climate is brought up to date where a test needs it and
    // shared by the tests that follow while the element stays unchanged.
    constexpr double never = std::numeric_limits<double>::infinity();
    double dryAirFloor = -never;
    {
        const TClimate& dbClimate = db.Climate();
        dryAirFloor = DryAirTest(dp, dbClimate);
        const TClimate& dpClimate = dp.Climate();
        const double coldLeast = ColdDeparture(dp);
        OutlierTest(db, dbClimate, {screen::DryBulbDeparture, screen::DryBulbDeparture, coldLeast},
                    screen::DryBulbStep, false, &dpClimate);
        BrokenSpellTest(db, dbRead, dbClimate, coldLeast);
        BrokenSpellReachTest(db, dp, dbRead, dbClimate, coldLeast);
        OutlierTest(dp, dpClimate,
                    {screen::DewPointDepartureUp, screen::DewPointDepartureDown,
                     screen::DewPointDepartureDown},
                    screen::DewPointStep, false);
    }
    OutlierTest(ws, ws.Climate(), {screen::WindSpeedDeparture, never, never},
                screen::WindSpeedStep, true);
    {
        const TClimate &dbClimate = db.Climate(), &dpClimate = dp.Climate(),
                       &wsClimate = ws.Climate();
        InterpolationTest(db, dbClimate, screen::InterpDeparture, screen::InterpJump, false,
                          &dpClimate, &wsClimate);
        InterpolationTest(dp, dpClimate, screen::InterpDeparture, screen::InterpJump, false);
        InterpolationTest(ws, wsClimate, screen::InterpWindDeparture, screen::InterpWindJump,
                          true);
    }
    RampTest(db);
    RampTest(dp);
    DryAirRecheck(dp, db, dryAirFloor);
    // A dew point well above a dry bulb that passed its own tests: the
    // hour's humidity is wrong. (Where the dry bulb failed, it is already
    // gone and the dew point stands on its own tests.)
    for (std::size_t i = 0; i < hours.size(); ++i)
        if (db.Valid(i) && dp.Valid(i) && dp.At(i) > db.At(i) + screen::DewPointExcess)
            dp.Drop(i, CkConsistency);

    for (const THour& h : hours) {
        const auto m = static_cast<std::size_t>(h.Month);
        ++r.MonthHours[m];
        for (int e = 0; e < ElementCount; ++e)
            if (!std::isnan(h.*Members[e])) ++r.MonthUsable[e][m];
    }
    return r;
}

bool EnoughHours(std::size_t usable, std::size_t hours, double share) {
    return hours > 0 && static_cast<double>(usable) >= share * static_cast<double>(hours);
}

namespace {
// A share as a percentage with one decimal, cut (not rounded) so that a
// share below a threshold never reads as the threshold itself.
std::string Percent(double share) {
    return FormatFixed(std::floor(1000 * share) / 10, 1);
}
} // namespace

std::string LeftOutReason(const TScreenReport& r) {
    if (r.Hours == 0) return "no hourly data";
    for (TElement e : {ElDryBulb, ElDewPoint}) {
        const double share = static_cast<double>(r.Usable(e)) / static_cast<double>(r.Hours);
        if (share < screen::MinUsableYear)
            return std::string("only ") + Percent(share) + " % of the hours keep a " +
                   ElementNames[e];
        for (std::size_t m = 1; m <= 12; ++m) {
            if (r.MonthHours[m] == 0) return "no hours in month " + std::to_string(m);
            const double ms =
                static_cast<double>(r.MonthUsable[e][m]) / static_cast<double>(r.MonthHours[m]);
            if (ms < screen::MinUsableMonth)
                return "only " + Percent(ms) + " % of the hours of month " +
                       std::to_string(m) + " keep a " + ElementNames[e];
        }
    }
    return "";
}

} // namespace aerolune::design
