// The long-term method on one real station-year of ISD-Lite (Dallas/Fort
// Worth 2018): reading the gzip file, placing the hours on the local year,
// screening, the completeness check and adding the year to the running
// statistics; and the statistics of a station from its running totals. The
// whole staged set is timed with bench/longterm_all.sh.
#include "isdlite.h"
#include "longterm.h"

#include <benchmark/benchmark.h>

using namespace aerolune::design;

namespace {

const std::string Year2018 = std::string(AEROLUNE_ISD_FIXTURES) + "/722590-03927-2018.gz";

void BM_StationYear(benchmark::State& state) {
    TLongTermStats stats(99.347);
    for (auto _ : state) {
        const TIsdYear y = ReadIsdLiteFile(Year2018);
        std::vector<THour> grid = LocalYearGrid(2018, y.Hours, -360);
        ScreenHours(grid);
        const bool db = CheckYear(grid, ElDryBulb).Complete;
        const bool dp = CheckYear(grid, ElDewPoint).Complete;
        if (db) stats.AddYear(grid, dp);
        benchmark::DoNotOptimize(grid.data());
    }
}
BENCHMARK(BM_StationYear)->Unit(benchmark::kMillisecond);

void BM_ReadYear(benchmark::State& state) {
    for (auto _ : state) {
        TIsdYear y = ReadIsdLiteFile(Year2018);
        benchmark::DoNotOptimize(y.Hours.data());
    }
}
BENCHMARK(BM_ReadYear)->Unit(benchmark::kMillisecond);

void BM_ScreenYear(benchmark::State& state) {
    const TIsdYear y = ReadIsdLiteFile(Year2018);
    const std::vector<THour> grid = LocalYearGrid(2018, y.Hours, -360);
    for (auto _ : state) {
        std::vector<THour> g = grid;
        ScreenHours(g);
        benchmark::DoNotOptimize(g.data());
    }
}
BENCHMARK(BM_ScreenYear)->Unit(benchmark::kMillisecond);

void BM_AddYear(benchmark::State& state) {
    const TIsdYear y = ReadIsdLiteFile(Year2018);
    std::vector<THour> grid = LocalYearGrid(2018, y.Hours, -360);
    ScreenHours(grid);
    TLongTermStats stats(99.347);
    for (auto _ : state)
        stats.AddYear(grid, true);
}
BENCHMARK(BM_AddYear)->Unit(benchmark::kMillisecond);

// The design values of 30 years from the running totals.
void BM_Compute30Years(benchmark::State& state) {
    const TIsdYear y = ReadIsdLiteFile(Year2018);
    std::vector<THour> grid = LocalYearGrid(2018, y.Hours, -360);
    ScreenHours(grid);
    TLongTermStats stats(99.347);
    for (int i = 0; i < 30; ++i)
        stats.AddYear(grid, true);
    for (auto _ : state) {
        aerolune::TStationRecord v;
        v.StdP = 99.347;
        stats.Compute(v);
        benchmark::DoNotOptimize(v.HeatingDB.data());
    }
}
BENCHMARK(BM_Compute30Years)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
