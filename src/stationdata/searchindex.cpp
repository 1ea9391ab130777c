#include "searchindex.h"

#include "errors.h"
#include "lineio.h"
#include "markupescape.h"
#include "weather.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace aerolune {

namespace {

constexpr auto CountryColumn = static_cast<std::size_t>(ColumnOf(TRecordField::Country));
constexpr auto ProvStateColumn = static_cast<std::size_t>(ColumnOf(TRecordField::ProvState));
constexpr auto StationColumn = static_cast<std::size_t>(ColumnOf(TRecordField::Station));
constexpr auto WmoColumn = static_cast<std::size_t>(ColumnOf(TRecordField::WMONumber));

bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

// Folded text with every run of characters other than letters and digits
// made one blank, and no blank at either end.
std::string Normalise(const std::string& folded) {
    std::string out;
    out.reserve(folded.size());
    bool gap = false;
    for (char c : folded) {
        if (!IsWordChar(c)) {
            gap = true;
            continue;
        }
        if (gap && !out.empty()) out += ' ';
        gap = false;
        out += c;
    }
    return out;
}

std::vector<std::string> Words(const std::string& normalised) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < normalised.size()) {
        std::size_t end = normalised.find(' ', start);
        if (end == std::string::npos) end = normalised.size();
        words.push_back(normalised.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

enum TMatch { mNone, mInside, mWordStart, mStart, mWhole };

TMatch MatchIn(const std::string& hay, const std::string& needle) {
    if (needle.empty()) return mNone;
    if (hay == needle) return mWhole;
    TMatch best = mNone;
    for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) {
        if (at == 0) return mStart;
        best = hay[at - 1] == ' ' ? mWordStart : std::max(best, mInside);
    }
    return best;
}

// Rank of a match, lower is better; -1 for no match.
int Rank(const std::string& name, const std::string& place, const std::string& wmo,
         const std::string& query, const std::vector<std::string>& words) {
    switch (MatchIn(name, query)) {
    case mWhole: return 0;
    case mStart: return 2;
    case mWordStart: return 3;
    case mInside: return 4;
    case mNone: break;
    }
    const TMatch w = MatchIn(wmo, query);
    if (w == mWhole) return 1;
    if (w == mStart) return 5;
    const TMatch p = MatchIn(place, query);
    if (p >= mWordStart) return 6;
    if (p == mInside) return 7;
    // Several words: each must be found somewhere.
    if (words.size() < 2) return -1;
    bool allAtWordStart = true;
    for (const auto& word : words) {
        const TMatch m = std::max({MatchIn(name, word), MatchIn(place, word), MatchIn(wmo, word)});
        if (m == mNone) return -1;
        if (m < mWordStart) allAtWordStart = false;
    }
    return allAtWordStart ? 8 : 9;
}

} // namespace

std::string FoldForSearch(std::string_view text) {
    const std::string utf8 = AsUtf8(std::string(text));
    utf8proc_uint8_t* out = nullptr;
    const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE |
                                                        UTF8PROC_STRIPMARK | UTF8PROC_CASEFOLD |
                                                        UTF8PROC_COMPAT);
    const utf8proc_ssize_t n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                     static_cast<utf8proc_ssize_t>(utf8.size()), &out, options);
    if (n < 0) return utf8; // cannot happen for valid UTF-8
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
    return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
}

void TSearchIndex::Add(int Region, int RecNo, const std::string& Station,
                        const std::string& ProvState, const std::string& Country,
                        const std::string& WMONumber) {
    TEntry e;
    e.Ref = {Region, RecNo, AsUtf8(Station), AsUtf8(ProvState), AsUtf8(Country), AsUtf8(WMONumber)};
    e.Name = Normalise(FoldForSearch(Station));
    e.Place = Normalise(FoldForSearch(ProvState + " " + Country));
    e.Wmo = Normalise(FoldForSearch(WMONumber));
    FEntries.push_back(std::move(e));
}

void TSearchIndex::LoadRegionFiles(bool SkipUnreadable) {
    FEntries.clear();
    std::vector<std::string> pieces;
    std::string line;
    for (int region = 1; region <= 7; ++region) {
        try {
            TLineReader file(RegionFileName(region));
            int row = 0;
            while (file.ReadLine(line)) {
                ++row;
                SplitRow(line, ',', pieces);
                if (pieces.size() <= WmoColumn) continue;
                Add(region, row, pieces[StationColumn], pieces[ProvStateColumn],
                    pieces[CountryColumn], pieces[WmoColumn]);
            }
        } catch (const EInOutError&) {
            if (!SkipUnreadable) throw;
        }
    }
}

std::vector<const TStationRef*> TSearchIndex::Find(std::string_view Text, std::size_t Limit) const {
    const std::string query = Normalise(FoldForSearch(Text));
    std::vector<const TStationRef*> result;
    if (query.empty() || Limit == 0) return result;
    const std::vector<std::string> words = Words(query);

    struct THit {
        int Rank;
        const TEntry* Entry;
    };
    std::vector<THit> hits;
    for (const auto& e : FEntries) {
        const int r = Rank(e.Name, e.Place, e.Wmo, query, words);
        if (r >= 0) hits.push_back({r, &e});
    }
    auto better = [](const THit& a, const THit& b) {
        if (a.Rank != b.Rank) return a.Rank < b.Rank;
        if (a.Entry->Name != b.Entry->Name) return a.Entry->Name < b.Entry->Name;
        if (a.Entry->Ref.Region != b.Entry->Ref.Region) return a.Entry->Ref.Region < b.Entry->Ref.Region;
        return a.Entry->Ref.RecNo < b.Entry->Ref.RecNo;
    };
    const std::size_t n = std::min(Limit, hits.size());
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(n), hits.end(), better);
    for (std::size_t i = 0; i < n; ++i)
        result.push_back(&hits[i].Entry->Ref);
    return result;
}

} // namespace aerolune
