// One weather file of the user's from File > Open to the values shown: the
// country and division tables read, the file read (plain, xz or zip), the
// hours screened and the design conditions computed, as the viewer's
// background work does it.
#include "inputfile.h"
#include "userstation.h"

#include <benchmark/benchmark.h>
#include <zip.h>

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

} // namespace

BENCHMARK_MAIN();
