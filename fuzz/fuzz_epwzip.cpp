// A .zip archive opened as weather data: the one EPW file inside is unpacked
// (no more than the size limit) and read as an EPW file.
#include "check.h"
#include "epwreader.h"
#include "userstation.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace aerolune::design;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string member;
    try {
        const std::string text = EpwTextFromZip(bytes, member);
        FUZZ_CHECK(text.size() <= MaxWeatherBytes);
        FUZZ_CHECK(member.size() >= 4);
        const TEpwData epw = ParseEpw(text);
        FUZZ_CHECK(!epw.Hours.empty());
        FUZZ_CHECK(epw.FirstCalendarYear <= epw.LastCalendarYear);
    } catch (const EInputError& e) {
        FUZZ_CHECK(e.what()[0] != '\0');
    }
    return 0;
}
