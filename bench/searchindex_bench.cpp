// The search box's index over a generated set of 10,000 stations and as many
// places as the whole gazetteer holds (171,075; the shipped place lists hold
// 90,100 of them): building it, and one lookup per keystroke while a name is
// typed, stations and places as the search field asks for them.
#include "searchindex.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace aerolune;

namespace {

// Made-up names from syllables, some with accented letters, so that folding
// and word starts are exercised as with real names.
std::string Name(unsigned i) {
    static const char* const syll[] = {"mont", "r\xC3\xA9" "al", "k\xC3\xB6", "ln", "bon", "ne",
                                       "san",  "ta",             "ber",        "lin", "s\xC3\xA3o",
                                       "pau",  "lo",             "new",        "york", "air"};
    std::string s;
    unsigned v = i * 2654435761u;
    for (int k = 0; k < 3; ++k) {
        s += syll[v % 16];
        v /= 16;
    }
    s += (i % 3 == 0) ? " Int'l" : " AP";
    s[0] = static_cast<char>(s[0] - 32 * (s[0] >= 'a' && s[0] <= 'z'));
    return s;
}

// A place name: two or three syllables, sometimes two words.
std::string PlaceName(unsigned i) {
    static const char* const syll[] = {"aa",  "ch",        "en",  "k\xC3\xB6", "ln",  "bon",
                                       "n",   "ville",     "san", "ta",        "ber", "lin",
                                       "ulm", "d\xC3\xBC", "ren", "old"};
    std::string s;
    unsigned v = i * 40503u + 7;
    const int n = 2 + static_cast<int>(i % 2);
    for (int k = 0; k < n; ++k) {
        s += syll[v % 16];
        v /= 16;
    }
    if (i % 5 == 0) s = "Bad " + s;
    s[0] = static_cast<char>(s[0] - 32 * (s[0] >= 'a' && s[0] <= 'z'));
    return s;
}

constexpr unsigned GazetteerPlaces = 171075;

TSearchIndex& Index() {
    static TSearchIndex index = [] {
        TSearchIndex ix;
        for (unsigned i = 0; i < 10000; ++i)
            ix.Add(static_cast<int>(i % 7 + 1), static_cast<int>(i + 1), Name(i),
                   "Province " + std::to_string(i % 50), "Country " + std::to_string(i % 120),
                   std::to_string(100000 + i * 7), static_cast<double>(i % 170) - 85.0,
                   static_cast<double>(i * 37 % 360) - 180.0);
        for (unsigned i = 0; i < GazetteerPlaces; ++i)
            ix.AddPlace(PlaceName(i), "Division " + std::to_string(i % 40),
                        "Country " + std::to_string(i % 120), static_cast<double>(i % 178) - 89.0,
                        static_cast<double>(i * 13 % 360) - 180.0);
        return ix;
    }();
    return index;
}

void BM_BuildIndex(benchmark::State& state) {
    for (auto _ : state) {
        TSearchIndex ix;
        for (unsigned i = 0; i < 10000; ++i)
            ix.Add(1, static_cast<int>(i + 1), Name(i), "Province", "Country",
                   std::to_string(100000 + i));
        benchmark::DoNotOptimize(ix.Size());
    }
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

// The place part of the index: what the search field's first use costs.
void BM_BuildPlaces(benchmark::State& state) {
    for (auto _ : state) {
        TSearchIndex ix;
        for (unsigned i = 0; i < GazetteerPlaces; ++i)
            ix.AddPlace(PlaceName(i), "Division", "Country", 0, 0);
        benchmark::DoNotOptimize(ix.FindPlaces("aa", 1, 0).size());
    }
}
BENCHMARK(BM_BuildPlaces)->Unit(benchmark::kMillisecond);

// Each keystroke of the typed text: the drop-down's lines for the text so
// far. Time per keystroke is the time per iteration.
void BM_Keystroke(benchmark::State& state, const std::string& typed) {
    TSearchIndex& ix = Index();
    std::size_t k = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const std::size_t n = k % typed.size() + 1;
        // As the search field asks: 3 places with their 2 nearest stations,
        // the stations' best matches in the other lines.
        const std::string text = typed.substr(0, n);
        found += ix.FindPlaces(text, 3, 2).size();
        found += ix.Find(text, 9).size();
        ++k;
    }
    benchmark::DoNotOptimize(found);
    state.counters["stations"] = static_cast<double>(ix.Size());
    state.counters["places"] = static_cast<double>(ix.PlaceCount());
}
BENCHMARK_CAPTURE(BM_Keystroke, montreal, std::string("montreal"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Keystroke, koln_bonn, std::string("koln bonn"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Keystroke, wmo, std::string("1000049"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Keystroke, no_match, std::string("zzzzqq"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Keystroke, town, std::string("bad k\xC3\xB6lnbon"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Keystroke, town_word, std::string("aachen"))->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
