// The number conversions: text to Integer and Double as every reader uses
// them, and the fixed-point formatter whose output they read back.
#include "check.h"
#include "fixedpoint.h"
#include "numconv.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using namespace aerolune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    int i = 0;
    if (TryStrToInt(text, i)) {
        int again = 0;
        FUZZ_CHECK(TryStrToInt(FormatInt(i), again) && again == i);
        // Every whole number is also a Double.
        double d = 0;
        FUZZ_CHECK(TryStrToFloat(text, d) && d == static_cast<double>(i));
    }

    double v = 0;
    if (TryStrToFloat(text, v)) {
        FUZZ_CHECK(std::isfinite(v));
        // The shortest text of the value reads back to the very same bits.
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        FUZZ_CHECK(res.ec == std::errc());
        double back = 0;
        FUZZ_CHECK(
            TryStrToFloat(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), back));
        FUZZ_CHECK(std::memcmp(&back, &v, sizeof v) == 0);

        for (int decimals = 0; decimals <= 3; ++decimals) {
            const std::string s = FormatFixed(v, decimals);
            double r = 0;
            FUZZ_CHECK(TryStrToFloat(s, r));
            const double half = 0.5 * std::pow(10.0, -decimals);
            FUZZ_CHECK(std::fabs(r - v) <= half * (1 + 1e-9) + 1e-15 * std::fabs(v));
            // A value that rounds to zero has no minus sign.
            if (s[0] == '-') FUZZ_CHECK(s.find_first_of("123456789") != std::string::npos);
        }
    }
    return 0;
}
