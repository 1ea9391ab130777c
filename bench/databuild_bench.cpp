// The data builder on one weather file: decompressing, reading and computing
// a station's design values. The whole input set is timed with
// /usr/bin/time -v around scripts/build-data.sh or the program itself.
#include "station.h"
#include "epwreader.h"
#include "inputfile.h"
#include "screening.h"
#include "stationstats.h"

#include <benchmark/benchmark.h>

using namespace aerolune::design;

namespace {

const std::string Fixtures = AEROLUNE_DATABUILD_FIXTURES;
const std::string FileName = "USA_AZ_Phoenix-Sky.Harbor.Intl.AP.722780_TMY3.epw.xz";

void BM_OneStation(benchmark::State& state) {
    const auto countries = LoadCountries(Fixtures + "/regions");
    const auto sources = LoadSources(Fixtures + "/epw/SOURCES.csv");
    for (auto _ : state) {
        TStation s = BuildStation(Fixtures + "/epw/" + FileName, FileName, countries, sources);
        benchmark::DoNotOptimize(s.Row.DailyRange.data());
    }
}
BENCHMARK(BM_OneStation)->Unit(benchmark::kMillisecond);

void BM_Decompress(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = ReadInputFile(Fixtures + "/epw/" + FileName);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_Decompress)->Unit(benchmark::kMillisecond);

void BM_ParseEpw(benchmark::State& state) {
    const std::string text = ReadInputFile(Fixtures + "/epw/" + FileName);
    for (auto _ : state) {
        TEpwData d = ParseEpw(text);
        benchmark::DoNotOptimize(d.Hours.data());
    }
}
BENCHMARK(BM_ParseEpw)->Unit(benchmark::kMillisecond);

// The screening of one station's hours alone (a fresh copy each time).
void BM_Screening(benchmark::State& state) {
    const TEpwData d = ParseEpw(ReadInputFile(Fixtures + "/epw/" + FileName));
    for (auto _ : state) {
        std::vector<THour> hours = d.Hours;
        benchmark::DoNotOptimize(ScreenHours(hours).Hours);
    }
}
BENCHMARK(BM_Screening)->Unit(benchmark::kMillisecond);

void BM_DesignValues(benchmark::State& state) {
    const TEpwData d = ParseEpw(ReadInputFile(Fixtures + "/epw/" + FileName));
    for (auto _ : state) {
        aerolune::TStationRecord v;
        ComputeDesignValues(d, 97.342, v);
        benchmark::DoNotOptimize(v.DailyRange.data());
    }
}
BENCHMARK(BM_DesignValues)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
