// The search field over the station index and the place lists: any station
// texts, any place names, any query.
//
// Input: lines; the first is the query. Each further line is a station with
// its name, state or province, country, WMO number and, when both read as
// numbers, latitude and longitude, separated by tabs; or, after a leading
// '+', a place with its name, division, country, latitude and longitude.
#include "check.h"
#include "numconv.h"
#include "searchindex.h"

#include <algorithm>
#include <cmath>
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

bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

// A text as the search compares it: folded, its words (runs of letters and
// digits) joined by one blank.
std::string Words(std::string_view text) {
    std::string out;
    bool gap = false;
    for (char c : FoldForSearch(text)) {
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

struct TStation {
    int RecNo = 0;
    std::string Name, Place, Wmo; // as compared
    double Latitude = 0, Longitude = 0;
    bool HasPosition = false;
};

struct TPlace {
    std::string Name; // as compared
    double Latitude = 0, Longitude = 0;
};

const TStation& StationOf(const std::vector<TStation>& stations, const TStationRef* ref) {
    const auto it = std::find_if(stations.begin(), stations.end(),
                                 [&](const TStation& s) { return s.RecNo == ref->RecNo; });
    FUZZ_CHECK(it != stations.end());
    return *it;
}

// The stations found: distinct, every word of the query in the station's
// texts, at most Limit, and those of a smaller limit the first of a larger
// one (one ranking). An exact name comes first, then an exact WMO number,
// then the names that hold the text, then the rest; every station whose
// name, state, province or country holds the text is found.
void CheckStations(const TSearchIndex& index, const std::vector<TStation>& stations,
                   std::string_view text) {
    const std::string query = Words(text);
    const auto all = index.Find(text, index.Size());
    FUZZ_CHECK(std::set<const TStationRef*>(all.begin(), all.end()).size() == all.size());
    for (std::size_t limit : {std::size_t{1}, std::size_t{3}}) {
        const auto some = index.Find(text, limit);
        FUZZ_CHECK(some.size() == std::min(limit, all.size()));
        FUZZ_CHECK(std::equal(some.begin(), some.end(), all.begin()));
    }
    if (query.empty()) {
        FUZZ_CHECK(all.empty());
        return;
    }
    auto order = [&](const TStation& s) {
        if (s.Name == query) return 0;
        if (s.Wmo == query) return 1;
        if (s.Name.find(query) != std::string::npos) return 2;
        return 3;
    };
    int last = 0;
    std::set<int> found;
    for (const TStationRef* ref : all) {
        const TStation& s = StationOf(stations, ref);
        for (const std::string& word : Split(query, ' '))
            FUZZ_CHECK(s.Name.find(word) != std::string::npos ||
                       s.Place.find(word) != std::string::npos ||
                       s.Wmo.find(word) != std::string::npos);
        FUZZ_CHECK(order(s) >= last);
        last = order(s);
        found.insert(s.RecNo);
    }
    for (const TStation& s : stations)
        if (order(s) < 3 || s.Place.find(query) != std::string::npos)
            FUZZ_CHECK(found.count(s.RecNo) == 1);
}

// The places found: distinct, each named by the text or with a word of its
// name that starts with it; the name equal to the text first, then the names
// that start with it, then the rest, shorter names first within each. Each
// with its nearest stations, nearest first, at the distance the
// nearest-station search measures.
void CheckPlaces(const TSearchIndex& index, const std::vector<TStation>& stations,
                 const std::vector<TPlace>& places, std::string_view text, bool complete) {
    const std::string query = Words(text);
    const std::size_t letters =
        static_cast<std::size_t>(std::count_if(query.begin(), query.end(), IsWordChar));
    const std::size_t perPlace = 3;
    const auto all = index.FindPlaces(text, index.PlaceCount(), perPlace);
    for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
        const auto some = index.FindPlaces(text, limit, perPlace);
        FUZZ_CHECK(some.size() == std::min(limit, all.size()));
        for (std::size_t i = 0; i < some.size(); ++i)
            FUZZ_CHECK(some[i].Place == all[i].Place && some[i].Nearest == all[i].Nearest);
    }
    if (letters < 2) {
        FUZZ_CHECK(all.empty());
        return;
    }
    // 0 the whole name, 1 the name's start, 2 a later word's start, 3 none.
    auto rank = [&](const std::string& name) {
        if (name == query) return 0;
        if (name.compare(0, query.size(), query) == 0) return 1;
        for (std::size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at + 1))
            if (name.compare(at + 1, query.size(), query) == 0) return 2;
        return 3;
    };
    const std::size_t positioned = static_cast<std::size_t>(std::count_if(
        stations.begin(), stations.end(), [](const TStation& s) { return s.HasPosition; }));
    std::set<const TPlaceRef*> seen;
    std::pair<int, std::size_t> last{0, 0};
    for (const TPlaceHit& hit : all) {
        FUZZ_CHECK(seen.insert(hit.Place).second);
        const std::string name = Words(hit.Place->Name);
        const std::pair<int, std::size_t> key{rank(name), name.size()};
        FUZZ_CHECK(key.first < 3 && key >= last);
        last = key;

        FUZZ_CHECK(hit.Nearest.size() == std::min(perPlace, positioned));
        double before = 0;
        std::set<int> listed;
        for (const auto& [ref, km] : hit.Nearest) {
            const TStation& s = StationOf(stations, ref);
            FUZZ_CHECK(s.HasPosition && listed.insert(s.RecNo).second);
            const double measured =
                GreatCircleKm(hit.Place->Latitude, hit.Place->Longitude, s.Latitude, s.Longitude);
            FUZZ_CHECK(std::fabs(km - measured) < 1e-6 && km >= before - 1e-6);
            before = km;
        }
        for (const TStation& s : stations)
            if (s.HasPosition && listed.count(s.RecNo) == 0)
                FUZZ_CHECK(GreatCircleKm(hit.Place->Latitude, hit.Place->Longitude, s.Latitude,
                                         s.Longitude) >= before - 1e-6);
    }
    // Every place the text names is found, as long as the names hold fewer
    // word starts than the search looks through.
    if (complete)
        FUZZ_CHECK(static_cast<std::size_t>(
                       std::count_if(places.begin(), places.end(), [&](const TPlace& p) {
                           return !p.Name.empty() && rank(p.Name) < 3;
                       })) == all.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines =
        Split(std::string_view(reinterpret_cast<const char*>(data), size), '\n');
    if (lines.size() > 64) return 0;
    TSearchIndex index;
    std::vector<TStation> stations;
    std::vector<TPlace> places;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const bool place = !lines[i].empty() && lines[i][0] == '+';
        std::vector<std::string> f = Split(place ? lines[i].substr(1) : lines[i], '\t');
        f.resize(6);
        double latitude = 0, longitude = 0;
        const bool position =
            TryStrToFloat(f[place ? 3 : 4], latitude) && TryStrToFloat(f[place ? 4 : 5], longitude);
        if (place) {
            index.AddPlace(f[0], f[1], f[2], latitude, longitude);
            places.push_back({Words(f[0]), latitude, longitude});
            continue;
        }
        const int region = 1 + static_cast<int>(i % 7), recNo = static_cast<int>(i);
        if (position)
            index.Add(region, recNo, f[0], f[1], f[2], f[3], latitude, longitude);
        else
            index.Add(region, recNo, f[0], f[1], f[2], f[3]);
        stations.push_back({recNo, Words(f[0]), Words(f[1] + " " + f[2]), Words(f[3]), latitude,
                            longitude,
                            position && std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180});
    }
    FUZZ_CHECK(index.Size() == stations.size());
    FUZZ_CHECK(index.PlaceCount() ==
               static_cast<std::size_t>(std::count_if(
                   places.begin(), places.end(), [](const TPlace& p) { return !p.Name.empty(); })));
    // A short input cannot hold more word starts than the place search
    // looks through.
    const bool complete = size < 4000;
    CheckStations(index, stations, lines[0]);
    CheckPlaces(index, stations, places, lines[0], complete);

    // Each station is found by its own name and by its WMO number alone,
    // each place by its own name.
    for (const TStation& s : stations)
        for (const std::string& own : {s.Name, s.Wmo})
            if (!own.empty()) CheckStations(index, stations, own);
    for (const TPlace& p : places)
        if (!p.Name.empty()) CheckPlaces(index, stations, places, p.Name, complete);
    return 0;
}
