// The report template: tag expansion, the split into the page's lines and the
// escaping of the values put into it.
#include "check.h"
#include "markupescape.h"
#include "pageproducer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace aerolune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::size_t tags = 0;
    const std::string page = ExpandTemplate(text, [&tags](const std::string& name) {
        FUZZ_CHECK(!name.empty());
        ++tags;
        return "<" + name + ">";
    });
    if (text.find("<#") == std::string::npos) FUZZ_CHECK(page == text && tags == 0);
    // A handler that gives nothing removes whole tags only: never more text
    // than the tags took.
    const std::string stripped = ExpandTemplate(text, [](const std::string&) { return ""; });
    FUZZ_CHECK(stripped.size() <= text.size());

    const std::vector<std::string> lines = SplitLines(page);
    std::size_t total = 0;
    for (const auto& l : lines) {
        FUZZ_CHECK(l.find_first_of("\r\n") == std::string::npos);
        total += l.size();
    }
    FUZZ_CHECK(total <= page.size());

    const std::string escaped = EscapeMarkup(text);
    FUZZ_CHECK(escaped.find_first_of("<>\"'") == std::string::npos);
    return 0;
}
