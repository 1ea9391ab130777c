// The station searches over a world-sized set of region files: 10,000 made-up
// stations (fixture rows with shifted positions and WMO numbers, written to a
// temporary folder when the program starts). Each full scan is compared with
// the floor of reading the same files line by line without looking at them.

#include "fixture.h"
#include "weather.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace aerolune;

namespace {

constexpr int StationTotal = 10000;

std::unique_ptr<testfx::TempDataDir> DataSet;

void WriteDataSet() {
    DataSet = std::make_unique<testfx::TempDataDir>();
    int station = 0;
    for (int region = 1; region <= 7; ++region) {
        const int n = StationTotal / 7 + (region <= StationTotal % 7 ? 1 : 0);
        std::vector<std::string> rows;
        rows.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i, ++station) {
            const double lat = -80.0 + (station * 7919 % 16000) / 100.0;
            const double lon = -180.0 + (station * 104729 % 36000) / 100.0;
            rows.push_back(testfx::Row(region, "Country" + std::to_string(station / 50),
                                       "Station " + std::to_string(station),
                                       std::to_string(100000 + station), lat, lon,
                                       (station % 97) / 10.0));
        }
        DataSet->WriteRegion(region, rows);
    }
}

int ReadLines(int region) {
    TLineReader file(RegionFileName(region));
    std::string line;
    int n = 0;
    while (file.ReadLine(line))
        ++n;
    return n;
}

void BM_FloorAllRegions(benchmark::State& state) {
    for (auto _ : state) {
        int n = 0;
        for (int r = 1; r <= 7; ++r)
            n += ReadLines(r);
        benchmark::DoNotOptimize(n);
    }
}

void BM_FloorOneRegion(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLines(1));
}

void BM_FindStationNoMatch(benchmark::State& state) {
    TWeather w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.FindStation("no such station", ColumnOf(TRecordField::WMONumber)));
}

void BM_FindNearest(benchmark::State& state) {
    TWeather w;
    double d;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.FindNearest(d, 12.34, 56.78));
}

void BM_FindExtreme(benchmark::State& state) {
    TWeather w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.FindExtreme(Greater, ColumnByKey("extreme_db_max")));
}

void BM_ListCountries(benchmark::State& state) {
    TWeather w;
    w.SetRegion(1);
    for (auto _ : state) {
        std::vector<std::string> list;
        w.ListCountries(list);
        benchmark::DoNotOptimize(list.data());
    }
}

void BM_LoadStationLastRow(benchmark::State& state) {
    TWeather w;
    for (auto _ : state) {
        w.SetRegion(1);
        benchmark::DoNotOptimize(w.LoadStation(0));
    }
}

// One row into the record, column by column through the row's table.
void BM_ParseRow(benchmark::State& state) {
    const std::string row = testfx::Row(4, "Country", "Station", "100000", 47.25, -8.75, 1.5);
    TWeather w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.ParseRow(row));
}

BENCHMARK(BM_FloorAllRegions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindStationNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindExtreme)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOneRegion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListCountries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStationLastRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseRow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    WriteDataSet();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DataSet.reset();
    return 0;
}
