/*
 * Sorts values into tenth-wide bins and walks them from either end to a percentile, and averages
 * one quantity over a window of another. A table or a set of pairs is filled once by its
 * constructor and only read after that, so queries may come in any order. Both coincident means
 * take their index range from Window and differ only in what they sum. Where no usable value is
 * left, the answer is NaN rather than zero.
 */
#include "frequency.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace aerolune::design {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
long BinOf(double v) {
    return std::lround(v * 10.0);
}
double BinLow(long k) {
    return (static_cast<double>(k) - 0.5) / 10.0;
}
double BinHigh(long k) {
    return (static_cast<double>(k) + 0.5) / 10.0;
}
} // namespace

TFrequencyTable::TFrequencyTable(const std::vector<double>& values) {
    long lo = std::numeric_limits<long>::max(), hi = std::numeric_limits<long>::min();
    for (double v : values) {
        if (std::isnan(v)) continue;
        const long k = BinOf(v);
        lo = std::min(lo, k);
        hi = std::max(hi, k);
        ++FCount;
    }
    // Without a value, lo and hi still hold their starting extremes and give no usable size.
    if (FCount == 0) return;
    FFirstBin = lo;
    FCounts.assign(static_cast<std::size_t>(hi - lo + 1), 0);
    for (double v : values)
        if (!std::isnan(v)) ++FCounts[static_cast<std::size_t>(BinOf(v) - lo)];
}

TFrequencyTable::TFrequencyTable(const std::map<long, std::size_t>& Counts) {
    for (const auto& [k, n] : Counts)
        FCount += n;
    if (FCount == 0) return;
    // The map is ordered by bin, so its first and last keys span the table; bins between them that
    // have no key stay at zero.
    FFirstBin = Counts.begin()->first;
    FCounts.assign(static_cast<std::size_t>(Counts.rbegin()->first - FFirstBin + 1), 0);
    for (const auto& [k, n] : Counts)
        FCounts[static_cast<std::size_t>(k - FFirstBin)] += n;
}

// Walks down from the top bin until the target count is reached, then interpolates inside that
// bin. With ten values of 20.0 and Percent 10 the target is 1, and bin 200 gives 20.05 - 1 / 10 /
// 10 = 20.04.
double TFrequencyTable::Exceeded(double Percent) const {
    if (FCount == 0) return NaN;
    const double target = Percent * static_cast<double>(FCount) / 100.0;
    double above = 0;
    for (std::size_t i = FCounts.size(); i-- > 0;) {
        const double n = static_cast<double>(FCounts[i]);
        // Empty bins are passed over even when the target is 0, since n is the divisor.
        if (n > 0 && above + n >= target)
            return BinHigh(FFirstBin + static_cast<long>(i)) - (target - above) / n / 10.0;
        above += n;
    }
    // Reached only when the target exceeds the count, as for a Percent above 100.
    return BinLow(FFirstBin);
}

double TFrequencyTable::Below(double Percent) const {
    if (FCount == 0) return NaN;
    const double target = Percent * static_cast<double>(FCount) / 100.0;
    double below = 0;
    for (std::size_t i = 0; i < FCounts.size(); ++i) {
        const double n = static_cast<double>(FCounts[i]);
        if (n > 0 && below + n >= target)
            return BinLow(FFirstBin + static_cast<long>(i)) + (target - below) / n / 10.0;
        below += n;
    }
    return BinHigh(FFirstBin + static_cast<long>(FCounts.size()) - 1);
}

TCoincidence::TCoincidence(const std::vector<double>& primary, const std::vector<double>& other) {
    std::vector<std::size_t> idx;
    for (std::size_t i = 0; i < primary.size() && i < other.size(); ++i)
        if (!std::isnan(primary[i]) && !std::isnan(other[i])) idx.push_back(i);
    // Indices are sorted instead of pairs so that FPairs and FIndex stay parallel; equal design
    // values keep their hour order.
    std::stable_sort(idx.begin(), idx.end(),
                     [&](std::size_t a, std::size_t b) { return primary[a] < primary[b]; });
    FPairs.reserve(idx.size());
    for (std::size_t i : idx)
        FPairs.emplace_back(primary[i], other[i]);
    FIndex = std::move(idx);
}

// Returns a half-open index range into FPairs. HalfWidth must be above zero for the window to
// grow: 0.5 becomes 0.6, then 0.7, and so on.
std::pair<std::size_t, std::size_t> TCoincidence::Window(double Design, double HalfWidth,
                                                         std::size_t MinHours) const {
    const std::size_t need = std::min(MinHours, FPairs.size());
    if (need == 0 || std::isnan(Design)) return {0, 0};
    // Keeps pairs lying on the window's edge from being lost to floating-point rounding.
    constexpr double eps = 1e-9;
    // Beyond this half width the window holds every pair.
    const double widest =
        std::max(std::fabs(Design - FPairs.front().first), std::fabs(FPairs.back().first - Design));
    for (int step = 0;; ++step) {
        const double half = HalfWidth * (1.0 + 0.2 * step);
        if (half > widest + HalfWidth) return {0, FPairs.size()};
        const auto lo = std::lower_bound(
            FPairs.begin(), FPairs.end(), Design - half - eps,
            [](const std::pair<double, double>& p, double v) { return p.first < v; });
        const auto hi = std::upper_bound(
            FPairs.begin(), FPairs.end(), Design + half + eps,
            [](double v, const std::pair<double, double>& p) { return v < p.first; });
        const auto n = static_cast<std::size_t>(hi - lo);
        if (n >= need)
            return {static_cast<std::size_t>(lo - FPairs.begin()),
                    static_cast<std::size_t>(hi - FPairs.begin())};
    }
}

double TCoincidence::MeanCoincident(double Design, double HalfWidth) const {
    const auto [lo, hi] = Window(Design, HalfWidth);
    if (hi <= lo) return NaN;
    double sum = 0;
    for (std::size_t i = lo; i < hi; ++i)
        sum += FPairs[i].second;
    return sum / static_cast<double>(hi - lo);
}

double TCoincidence::MeanCoincidentAt(double Design, double HalfWidth) const {
    const auto [lo, hi] = Window(Design, HalfWidth);
    if (hi <= lo) return NaN;
    double sum = 0;
    // Averages differences, not values: for Design 30 the pairs (29.8, 20.0) and (30.4, 21.0)
    // differ by -9.8 and -9.4, giving 30 - 9.6 = 20.4.
    for (std::size_t i = lo; i < hi; ++i)
        sum += FPairs[i].second - FPairs[i].first;
    return Design + sum / static_cast<double>(hi - lo);
}

double PrevailingDirection(const std::vector<double>& directions) {
    std::array<int, 36> counts{};
    bool any = false;
    for (double d : directions) {
        if (std::isnan(d)) continue;
        // 357 gives floor(36.2) = 36, which the remainder wraps to sector 0, while 5 already falls
        // in sector 1. Directions must not lie below -5, as a negative sector has no unsigned
        // value.
        const auto sector = static_cast<std::size_t>(std::floor((d + 5.0) / 10.0)) % 36;
        ++counts[sector];
        any = true;
    }
    if (!any) return NaN;
    const auto best = std::max_element(counts.begin(), counts.end()); // first of equals
    return 10.0 * static_cast<double>(best - counts.begin());
}

double Mean(const std::vector<double>& v) {
    if (v.empty()) return NaN;
    double s = 0;
    for (double x : v)
        s += x;
    return s / static_cast<double>(v.size());
}

double StdDev(const std::vector<double>& v) {
    // A single value would divide by zero below.
    if (v.size() < 2) return NaN;
    const double m = Mean(v);
    double s = 0;
    for (double x : v)
        s += (x - m) * (x - m);
    return std::sqrt(s / static_cast<double>(v.size() - 1));
}

} // namespace aerolune::design
