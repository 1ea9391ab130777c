// 30 station-years of ISD-Lite fetched from a loopback server into an empty
// cache: the transfers (4 at once), the gzip and line check of every body and
// the writes into the cache. Full synthetic years (8,760 hourly lines each),
// so the check sees as many lines as in a real year. Loopback network time
// says nothing of NOAA's server.
#include "isdfetch.h"
#include "isdserver.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace aerolune::download;
using namespace aerolune::testing;
namespace fs = std::filesystem;

namespace {

constexpr int FirstYear = 1991, LastYear = 2020;
const std::string Station = "725650-03017";

void BM_Fetch30StationYears(benchmark::State& state) {
    char tmpl[] = "/tmp/aerolune-fetchbench-XXXXXX";
    const fs::path work = mkdtemp(tmpl);
    std::int64_t bytes = 0;
    for (int y = FirstYear; y <= LastYear; ++y) {
        const std::string gz = Gzip(IsdLiteText(y, 365));
        bytes += static_cast<std::int64_t>(gz.size());
        WriteFile(work / "www" / std::to_string(y) / IsdLiteFileName(Station, y), gz);
    }
    TIsdServer server(work / "www", "", work);
    TFetchOptions o;
    o.BaseUrl = server.Url;
    o.CacheDir = (work / "cache").string();
    for (auto _ : state) {
        state.PauseTiming();
        ClearCache(o.CacheDir);
        state.ResumeTiming();
        const TFetchResult r = FetchStation(Station, FirstYear, LastYear, o);
        if (r.Count(EYearOutcome::Fetched) != LastYear - FirstYear + 1)
            state.SkipWithError("not every year was fetched");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["station_years"] = LastYear - FirstYear + 1;
    fs::remove_all(work);
}
BENCHMARK(BM_Fetch30StationYears)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
