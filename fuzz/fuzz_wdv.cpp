// A WDV 3.0 table file, read through the import exactly as the menu command
// does: from a file on disk.
#include "check.h"
#include "weather.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace aerolune;

namespace {
std::string TempName() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/aerolune-fuzz-wdv-" +
           std::to_string(::getpid()) + ".tbl";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string fileName = TempName();
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
    FUZZ_CHECK(std::fclose(f) == 0);

    TWeather w;
    w.Region = 3;
    w.Station = "before";
    const int result = w.ImportWDV(fileName);
    FUZZ_CHECK(result == 0 || result == 2);
    if (result == 2) FUZZ_CHECK(w.Region == 3 && w.Station == "before");

    std::vector<std::string> lines;
    w.ExportText(lines);
    w.ExportXML(lines);
    std::remove(fileName.c_str());
    return 0;
}
