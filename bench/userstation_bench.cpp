// One weather file of the user's from File > Open to the values shown: the
// country and division tables read, the file read (plain, xz or zip), the
// hours screened and the design conditions computed, as the viewer's
// background work does it.
#include "inputfile.h"
#include "userstation.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace aerolune::design;
namespace fs = std::filesystem;

namespace {

const std::string Epw = "USA_AZ_Phoenix-Sky.Harbor.Intl.AP.722780_TMY3.epw";
const std::string Xz = std::string(AEROLUNE_EPW_FIXTURES) + "/" + Epw + ".xz";

// The fixture as a plain file and as a zip archive in a scratch folder.
struct TFiles {
    TFiles() {
        dir = fs::temp_directory_path() / ("aerolune-bench-" + std::to_string(getpid()));
        fs::create_directories(dir);
        text = ReadInputFile(Xz);
        std::ofstream(dir / Epw, std::ios::binary) << text;
        int err = 0;
        zip_t* z = zip_open((dir / (Epw + ".zip")).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        zip_file_add(z, Epw.c_str(), zip_source_buffer(z, text.data(), text.size(), 0), 0);
        zip_close(z);
    }
    ~TFiles() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::string text;
};

void BM_OpenToValues(benchmark::State& state) {
    static const TFiles files;
    const std::string path = state.range(0) == 0   ? (files.dir / Epw).string()
                             : state.range(0) == 1 ? Xz
                                                   : (files.dir / (Epw + ".zip")).string();
    const std::string data = std::string(AEROLUNE_SHIPPED_DATA) + "/";
    for (auto _ : state) {
        const auto countries = LoadCountryTable(data + "countries.csv");
        const TShippedDivisions divisions(data);
        TUserStation u = ComputeUserStation(path, countries, divisions);
        benchmark::DoNotOptimize(u.Station.Row.DailyRange.data());
    }
    state.SetLabel(state.range(0) == 0 ? "epw" : state.range(0) == 1 ? "epw.xz" : "zip");
}
BENCHMARK(BM_OpenToValues)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A station's ISD-Lite year files from File > Open to the values shown: the
// station list, outlines and tables read, the station described, every year
// read, placed on local time, screened, checked and added, the values
// computed. 0: the three fixture years (NOAA's own files, all elements);
// 1: the last 30 years of Boston Logan (temperatures only) and 2: 21 years of
// Nashville (temperatures and dew points, converted from LCD) from the input
// folder, when it is there.
void BM_IsdYearsToValues(benchmark::State& state) {
    const std::string input = AEROLUNE_ISD_INPUT;
    std::vector<std::string> paths;
    std::string label;
    auto yearsOf = [&](const std::string& folder, const std::string& id, std::size_t last) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().filename().string().rfind(id, 0) == 0) paths.push_back(e.path().string());
        std::sort(paths.begin(), paths.end());
        if (paths.size() > last)
            paths.erase(paths.begin(), paths.end() - static_cast<long>(last));
    };
    switch (state.range(0)) {
    case 0:
        paths = {AEROLUNE_ISD_FIXTURES};
        label = "3 years DFW (lite)";
        break;
    case 1:
        yearsOf(input + "/temp-only", "725090-14739-", 30);
        label = "30 years Boston (temperatures only)";
        break;
    default:
        yearsOf(input + "/from-lcd", "723270-13897-", 30);
        label = std::to_string(paths.size()) + " years Nashville (from LCD)";
        break;
    }
    if (paths.empty()) {
        state.SkipWithError(("no year files in " + input).c_str());
        return;
    }
    for (auto _ : state) {
        TUserStation u = ComputeIsdUserStation(paths, AEROLUNE_APP_DATA);
        benchmark::DoNotOptimize(u.Station.Row.DailyRange.data());
    }
    state.SetLabel(label);
}
BENCHMARK(BM_IsdYearsToValues)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
