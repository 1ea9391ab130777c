// An EnergyPlus weather file as the data builder reads it, and its hours
// screened as the builder screens them.
#include "check.h"
#include "epwreader.h"
#include "inputfile.h"
#include "screening.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace aerolune::design;

namespace {

// A value as the reader gives it: missing, or below the file's missing code.
bool Read(double v, double missing) {
    return std::isnan(v) || v < missing;
}

// A value as the screening leaves it: dropped, or inside the physical range.
bool Kept(double v, double lo, double hi) {
    return std::isnan(v) || (v >= lo && v <= hi);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TEpwData epw;
    try {
        epw = ParseEpw(text);
    } catch (const EInputError& e) {
        FUZZ_CHECK(e.what()[0] != '\0');
        return 0;
    }
    FUZZ_CHECK(!epw.Hours.empty());
    FUZZ_CHECK(epw.Years >= 1);
    FUZZ_CHECK(std::fabs(epw.Location.Latitude) <= 90);
    FUZZ_CHECK(std::fabs(epw.Location.Longitude) <= 180);
    for (const THour& h : epw.Hours) {
        FUZZ_CHECK(h.Month >= 1 && h.Month <= 12 && h.Day >= 1 && h.Day <= 31);
        FUZZ_CHECK(h.Hour >= 1 && h.Hour <= 24);
        FUZZ_CHECK(h.Year >= 0 && h.Year < epw.Years);
        FUZZ_CHECK(Read(h.DryBulb, EpwMissingTemperature));
        FUZZ_CHECK(Read(h.DewPoint, EpwMissingTemperature));
        FUZZ_CHECK(Read(h.WindDir, EpwMissingWind));
        FUZZ_CHECK(Read(h.WindSpeed, EpwMissingWind));
    }
    ScreenHours(epw.Hours);
    for (const THour& h : epw.Hours) {
        FUZZ_CHECK(Kept(h.DryBulb, screen::DryBulbMin, screen::DryBulbMax));
        FUZZ_CHECK(Kept(h.DewPoint, screen::DewPointMin, screen::DewPointMax));
        FUZZ_CHECK(Kept(h.WindSpeed, 0, screen::WindSpeedMax));
        FUZZ_CHECK(Kept(h.WindDir, 0, screen::WindDirMax));
    }
    return 0;
}
