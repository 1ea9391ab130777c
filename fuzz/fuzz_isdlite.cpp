// A downloaded body as the ISD-Lite cache check judges it, and the server
// addresses (a redirect's target comes from the server) as the address check
// judges them.
#include "check.h"
#include "isdbody.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace aerolune::download;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::string why = CheckIsdLiteBody(body, 2005);
    // Accepted only as gzip; a reason is always a sentence.
    FUZZ_CHECK(why.empty() ? size >= 18 && data[0] == 0x1f && data[1] == 0x8b : why.size() > 3);
    if (size <= 2048) {
        const std::string url(body);
        if (CheckServerUrl(url).empty())
            FUZZ_CHECK(url.compare(0, 8, "https://") == 0 || url.compare(0, 7, "http://") == 0 ||
                       url.compare(0, 8, "HTTPS://") == 0 || url.compare(0, 7, "HTTP://") == 0 ||
                       url.find("://") == std::string::npos);
        const bool ok = CheckIsdLiteLine(body, 2005).empty();
        FUZZ_CHECK(!ok || (size == 61 && body.compare(0, 5, "2005 ") == 0));
    }
    return 0;
}
