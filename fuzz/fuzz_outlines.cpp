// The map's outlines file as the viewer reads it.
#include "check.h"
#include "outlines.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace aerolune;

namespace {

void CheckLevel(const TOutlineLevel& level) {
    for (const auto* lines : {&level.Land, &level.Borders})
        for (const TOutline& l : *lines) {
            FUZZ_CHECK(l.Points.size() % 2 == 0);
            for (std::size_t i = 0; i < l.size(); ++i) {
                const float lon = l.Points[2 * i], lat = l.Points[2 * i + 1];
                // Up to one turn beyond the 180th meridian, and the poles.
                FUZZ_CHECK(std::fabs(lon) <= 540 && std::fabs(lat) <= 90.5f);
                FUZZ_CHECK(lon >= l.West && lon <= l.East && lat >= l.South && lat <= l.North);
            }
        }
}

bool SameLevel(const TOutlineLevel& a, const TOutlineLevel& b) {
    auto same = [](const std::vector<TOutline>& x, const std::vector<TOutline>& y) {
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].Points != y[i].Points) return false;
        return true;
    };
    return same(a.Land, b.Land) && same(a.Borders, b.Borders);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Most inputs start with the file's mark, so that the fuzzer spends its
    // time past it.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size > 0 && data[0] == 'M') bytes.replace(0, 1, std::string("AEMAP\x01\r\n", 8));
    TWorldOutlines w;
    try {
        w = DecodeOutlines(bytes);
    } catch (const EOutlineError& e) {
        FUZZ_CHECK(e.what()[0] != '\0');
        return 0;
    }
    CheckLevel(w.Coarse);
    CheckLevel(w.Detail);
    // What was read is written back to the same positions.
    const TWorldOutlines again = DecodeOutlines(EncodeOutlines(w));
    FUZZ_CHECK(SameLevel(w.Coarse, again.Coarse) && SameLevel(w.Detail, again.Detail));
    return 0;
}
