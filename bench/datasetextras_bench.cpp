// What every refresh of the report adds to the station's row: the station of
// the same WMO number in the other data set (the typical year read whole when
// the number is not there, the worst case) and its years from SOURCES.csv.
// Run from the application folder (build*/bin), where Data/ lies.

#include "datasetextras.h"

#include <benchmark/benchmark.h>

using namespace aerolune;

namespace {

void BM_OtherSetWithoutTheStation(benchmark::State& state) {
    TWeather w;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadFromDataSet(TDataSet::dsTypicalYear, "no such number", w));
}

void BM_YearsFromTheSourcesList(benchmark::State& state) {
    TWeather w;
    w.WMONumber = "no such number";
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RecordYears(DataSetPath(TDataSet::dsTypicalYear, "SOURCES.csv"), w));
}

BENCHMARK(BM_OtherSetWithoutTheStation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearsFromTheSourcesList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
