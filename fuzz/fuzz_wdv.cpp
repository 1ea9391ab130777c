// A WDV 3.0 table file, read through the import exactly as the menu command
// does: from a file on disk.
#include "check.h"
#include "lineio.h"
#include "weather.h"

#include <algorithm>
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

    // The file's lines as the reader gives them: split at LF, one CR at the
    // end of a line dropped, no line after a last LF; every other byte kept.
    {
        std::vector<std::string> expected;
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        for (std::size_t start = 0; start < bytes.size();) {
            const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
            std::string line = bytes.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            expected.push_back(std::move(line));
            start = end + 1;
        }
        TLineReader file(fileName);
        std::vector<std::string> read;
        std::string line;
        while (file.ReadLine(line))
            read.push_back(line);
        FUZZ_CHECK(read == expected);
    }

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
