// The search field over the station index: any station texts, any query.
//
// Input: lines; the first is the query, each further line one station with
// its name, state or province, country and WMO number separated by tabs.
#include "check.h"
#include "searchindex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace aerolune;

namespace {

std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> out;
    for (;;) {
        const std::size_t at = text.find(sep);
        out.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + 1);
    }
}

bool HasWordChar(const std::string& folded) {
    return std::any_of(folded.begin(), folded.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || u >= 0x80;
    });
}

// The hits are distinct, at most Limit, and those of a smaller limit are
// the first of a larger one (one ranking).
void CheckHits(const TSearchIndex& index, std::string_view query) {
    const auto all = index.Find(query, index.Size());
    FUZZ_CHECK(all.size() <= index.Size());
    FUZZ_CHECK(std::set<const TStationRef*>(all.begin(), all.end()).size() == all.size());
    for (std::size_t limit : {std::size_t{1}, std::size_t{3}}) {
        const auto some = index.Find(query, limit);
        FUZZ_CHECK(some.size() == std::min(limit, all.size()));
        FUZZ_CHECK(std::equal(some.begin(), some.end(), all.begin()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines =
        Split(std::string_view(reinterpret_cast<const char*>(data), size), '\n');
    if (lines.size() > 64) return 0;
    TSearchIndex index;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f = Split(lines[i], '\t');
        f.resize(4);
        index.Add(1 + static_cast<int>(i % 7), static_cast<int>(i), f[0], f[1], f[2], f[3]);
    }
    FUZZ_CHECK(index.Size() == lines.size() - 1);
    CheckHits(index, lines[0]);

    // Each station is found by its own WMO number, and by its own name.
    const auto refs = index.Find("", 1);
    FUZZ_CHECK(refs.empty());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f = Split(lines[i], '\t');
        f.resize(4);
        for (const std::string& own : {f[0], f[3]}) {
            if (!HasWordChar(FoldForSearch(own))) continue;
            const auto hits = index.Find(own, index.Size());
            FUZZ_CHECK(std::any_of(hits.begin(), hits.end(), [&](const TStationRef* r) {
                return r->RecNo == static_cast<int>(i);
            }));
        }
    }
    return 0;
}
