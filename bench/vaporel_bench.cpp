// WetBulb and DewPoint over a grid of 10,000 conditions met in climate data:
// dry bulbs -40..50 degC, pressures 60..105 kPa, dew points from 2 degC below
// the dry bulb down to very dry air.
#include "vaporel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct TPoint {
    double Pressure, DryBulb, DewPoint, WetBulb;
};

const std::vector<TPoint>& Grid() {
    static const std::vector<TPoint> points = [] {
        std::vector<TPoint> v;
        for (int ip = 0; ip < 10; ++ip) {
            const double p = 60 + 45.0 * ip / 9;
            for (int it = 0; it < 40; ++it) {
                const double t = -40 + 90.0 * it / 39;
                for (int ih = 0; ih < 25; ++ih) {
                    // Relative humidity 4 % to 100 %: vapour pressure, then
                    // its dew point.
                    const double rh = 0.04 * (ih + 1);
                    const double pw = rh * VapSatPressure(t);
                    const double w = 0.621945 * pw / (p - pw);
                    const double dp = DewPointFromHumRatio(w, p);
                    v.push_back({p, t, dp, WetBulb(p, t, dp, VAPOREL_KIND_DEWPOINT)});
                }
            }
        }
        return v;
    }();
    return points;
}

void BM_WetBulb(benchmark::State& state) {
    const auto& grid = Grid();
    for (auto _ : state) {
        for (const auto& g : grid)
            benchmark::DoNotOptimize(
                WetBulb(g.Pressure, g.DryBulb, g.DewPoint, VAPOREL_KIND_DEWPOINT));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * grid.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WetBulb)->Unit(benchmark::kMicrosecond);

void BM_DewPoint(benchmark::State& state) {
    const auto& grid = Grid();
    for (auto _ : state) {
        for (const auto& g : grid)
            benchmark::DoNotOptimize(
                DewPoint(g.Pressure, g.DryBulb, g.WetBulb, VAPOREL_KIND_WETBULB));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * grid.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DewPoint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
