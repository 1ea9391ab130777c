// An EnergyPlus weather file as the data builder reads it.
#include "check.h"
#include "epwreader.h"
#include "inputfile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace aerolune::design;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const TEpwData epw = ParseEpw(text);
        FUZZ_CHECK(!epw.Hours.empty());
        FUZZ_CHECK(epw.Years >= 1);
        FUZZ_CHECK(std::fabs(epw.Location.Latitude) <= 90);
        FUZZ_CHECK(std::fabs(epw.Location.Longitude) <= 180);
        for (const THour& h : epw.Hours) {
            FUZZ_CHECK(h.Month >= 1 && h.Month <= 12 && h.Day >= 1 && h.Day <= 31);
            FUZZ_CHECK(h.Hour >= 1 && h.Hour <= 24);
            FUZZ_CHECK(h.Year >= 0 && h.Year < epw.Years);
            FUZZ_CHECK(std::isnan(h.DryBulb) || std::fabs(h.DryBulb) < 70);
            FUZZ_CHECK(std::isnan(h.WindSpeed) || (h.WindSpeed >= 0 && h.WindSpeed <= 40));
        }
    } catch (const EInputError& e) {
        FUZZ_CHECK(e.what()[0] != '\0');
    }
    return 0;
}
