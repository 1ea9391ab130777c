// An INI file: the lists of regions, countries and country codes, and the
// lookups the windows make in them.
#include "check.h"
#include "inifile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace aerolune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TIniFile ini = TIniFile::FromText(text);

    for (const char* section : {"region", "country", "codes", ""}) {
        const std::vector<std::string> keys = ini.ReadSection(section);
        const std::vector<std::string> values = ini.ReadSectionValues(section);
        FUZZ_CHECK(keys.size() == values.size());
        FUZZ_CHECK(keys.empty() || ini.SectionExists(section));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            FUZZ_CHECK(!keys[i].empty());
            FUZZ_CHECK(values[i].compare(0, keys[i].size() + 1, keys[i] + "=") == 0);
            // Every listed key is found, whatever the default.
            FUZZ_CHECK(ini.ReadString(section, keys[i], "a") ==
                       ini.ReadString(section, keys[i], "b"));
        }
    }
    return 0;
}
