// "Next->>" and "<<- Prev" on the shipped station data: the step onto the
// last row of the largest region file (which reads the whole file), and the
// step back across a region boundary (which reads the previous file twice).
// Run from the application folder (build*/bin), where Data/ lies.

#include "weather.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace aerolune;

namespace {

struct TLargest {
    int Region = 0;
    int Rows = 0;
};

// The region file with the most rows.
TLargest LargestRegion() {
    TLargest best;
    for (int r = 1; r <= 7; ++r) {
        if (!std::filesystem::is_regular_file(RegionFileName(r))) continue;
        TWeather w;
        w.SetRegion(r);
        const int rows = w.StationCount();
        if (rows > best.Rows) best = {r, rows};
    }
    return best;
}

void BM_NextStationToLastRow(benchmark::State& state) {
    const TLargest largest = LargestRegion();
    if (largest.Rows < 2) {
        state.SkipWithError("no region file with two rows in Data/ of the current directory");
        return;
    }
    TWeather w;
    for (auto _ : state) {
        w.SetRegion(largest.Region);
        w.RecNo = largest.Rows - 1;
        w.NextStation();
        benchmark::DoNotOptimize(w.Station.data());
    }
    state.counters["rows"] = largest.Rows;
    state.counters["region"] = largest.Region;
    state.SetLabel(RegionFileName(largest.Region));
}

void BM_PrevStationAcrossBoundary(benchmark::State& state) {
    const TLargest largest = LargestRegion();
    if (largest.Rows < 2) {
        state.SkipWithError("no region file with two rows in Data/ of the current directory");
        return;
    }
    // From row 1 past its last row, the step back lands on the last row of
    // the largest file: it counts the file's rows, then reads them again.
    const int after = largest.Region >= 7 ? 1 : largest.Region + 1;
    TWeather w;
    for (auto _ : state) {
        w.SetRegion(after);
        w.RecNo = 0;
        w.PrevStation();
        benchmark::DoNotOptimize(w.Station.data());
    }
    state.counters["rows"] = largest.Rows;
    state.SetLabel(RegionFileName(largest.Region));
}

BENCHMARK(BM_NextStationToLastRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrevStationAcrossBoundary)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
