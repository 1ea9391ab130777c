/*
 * Keeps the station list in memory and answers searches by text, by position and by id, and
 * proposes a range of years for a station. The constructor fills two vectors in step: FStations
 * holds the records and FFolded, at the same index, the search form of their names. The input map
 * is ordered by id, and Station relies on that order for its binary search. The lookups return
 * pointers into FStations, so they are valid only while the list lives and is unchanged.
 */
#include "isdstationlist.h"

#include "searchindex.h"

#include <algorithm>
#include <cctype>

namespace aerolune::download {

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    // The cast matters because toupper is undefined for negative char values.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The words of a folded text.
std::vector<std::string_view> Words(std::string_view s) {
    // The views point into the caller's text, which must outlive them. Each run of letters and
    // digits is a word: "st. john" gives "st" and "john".
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && !std::isalnum(static_cast<unsigned char>(s[i]))) ++i;
        const std::size_t start = i;
        while (i < s.size() && std::isalnum(static_cast<unsigned char>(s[i]))) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    // substr shortens to what is there, so a prefix longer than the text simply does not match.
    return s.substr(0, prefix.size()) == prefix;
}

// A word of the name starting with the text.
bool WordStarts(std::string_view name, std::string_view text) {
    // Later places are tried when one lies inside a word: for "port" in "airport port" the hit at
    // 3 follows an "r" and is passed over, the one at 8 follows a space and counts.
    for (std::size_t at = name.find(text); at != std::string_view::npos; at = name.find(text, at + 1))
        if (at == 0 || !std::isalnum(static_cast<unsigned char>(name[at - 1]))) return true;
    return false;
}

} // namespace

TIsdStationList::TIsdStationList(const std::map<std::string, design::TIsdStationInfo>& history) {
    FStations.reserve(history.size());
    int latestEnd = 0;
    for (const auto& [id, h] : history) {
        TIsdListStation s;
        s.Id = id;
        s.Name = design::IsdStationName(h.Name);
        s.Country = h.Fips;
        s.State = h.State;
        s.Icao = h.Icao;
        s.Wmo = design::WmoOfUsaf(id.substr(0, 6));
        s.Latitude = h.Latitude;
        s.Longitude = h.Longitude;
        s.HasPosition = h.HasPosition;
        // The dates carry the year in front of four digits: 20230415 / 10000 is 2023. A date of 0
        // gives year 0, which DefaultYears treats as unknown.
        s.FirstYear = h.Begin / 10000;
        s.LastYear = h.End / 10000;
        latestEnd = std::max(latestEnd, h.End);
        // Must be added in the same pass as the station, since Find uses one index for both
        // vectors.
        FFolded.push_back(FoldForSearch(h.Name));
        FStations.push_back(std::move(s));
    }
    FListYear = latestEnd / 10000;
}

// Ranks the stations one by one and returns at most Limit, best first. A text without letters or
// digits finds nothing.
std::vector<const TIsdListStation*> TIsdStationList::Find(std::string_view Text,
                                                         std::size_t Limit) const {
    const std::string folded = FoldForSearch(Text);
    const std::vector<std::string_view> words = Words(folded);
    if (words.empty()) return {};
    // Codes are compared with the text as typed, in capitals, because splitting into words would
    // lose the hyphen of an id.
    const std::string upper = Upper(Text);
    std::string whole; // the words joined by single spaces
    for (const auto w : words) whole += (whole.empty() ? "" : " ") + std::string(w);
    // Rank: 0 equal id, ICAO or WMO; 1 name starts with the text; 2 a word of
    // the name does; 3 the name holds every word; 4 id or WMO starts with it.
    std::vector<std::pair<int, std::size_t>> hits;
    for (std::size_t i = 0; i < FStations.size(); ++i) {
        const TIsdListStation& s = FStations[i];
        const std::string& name = FFolded[i];
        // The tests run from best to worst, so a station gets the best rank it qualifies for; -1
        // means no match. A six-character WMO number also matches by its first five, so 72565
        // finds 725650. Matching the start of a code needs at least 3 characters.
        int rank = -1;
        if (upper == s.Id || (!s.Icao.empty() && upper == s.Icao) || (!s.Wmo.empty() && upper == s.Wmo) ||
            (s.Wmo.size() == 6 && upper.size() == 5 && upper == s.Wmo.substr(0, 5)))
            rank = 0;
        else if (StartsWith(name, whole))
            rank = 1;
        else if (WordStarts(name, whole))
            rank = 2;
        else if (std::all_of(words.begin(), words.end(),
                             [&](std::string_view w) { return name.find(w) != std::string::npos; }))
            rank = 3;
        else if (upper.size() >= 3 && (StartsWith(s.Id, upper) || StartsWith(s.Wmo, upper)))
            rank = 4;
        if (rank >= 0) hits.emplace_back(rank, i);
    }
    const auto less = [this](const std::pair<int, std::size_t>& a, const std::pair<int, std::size_t>& b) {
        if (a.first != b.first) return a.first < b.first;
        const TIsdListStation &x = FStations[a.second], &y = FStations[b.second];
        // Stations reporting lately first, then by name.
        if (x.LastYear != y.LastYear) return x.LastYear > y.LastYear;
        return x.Name < y.Name;
    };
    const std::size_t n = std::min(Limit, hits.size());
    // Only the first n places are put in order, which is cheaper than sorting all hits when Limit
    // is small.
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(n), hits.end(), less);
    std::vector<const TIsdListStation*> out;
    for (std::size_t k = 0; k < n; ++k) out.push_back(&FStations[hits[k].second]);
    return out;
}

// Measures the distance to each station that has a position and returns the closest, nearest
// first, with the distance in kilometres.
std::vector<std::pair<const TIsdListStation*, double>>
TIsdStationList::Nearest(double Latitude, double Longitude, std::size_t Limit) const {
    std::vector<std::pair<const TIsdListStation*, double>> all;
    for (const TIsdListStation& s : FStations)
        if (s.HasPosition)
            all.emplace_back(&s, GreatCircleKm(Latitude, Longitude, s.Latitude, s.Longitude));
    const std::size_t n = std::min(Limit, all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(),
                      [](const auto& a, const auto& b) {
                          // Equal distances are ordered by id, so the result does not depend on
                          // the sort.
                          return a.second != b.second ? a.second < b.second : a.first->Id < b.first->Id;
                      });
    // Drops the rest, which partial_sort leaves in no particular order.
    all.resize(n);
    return all;
}

// Needs FStations in ascending order of id. lower_bound gives the first id not below the one asked
// for, so equality is tested before it is returned; an unknown id gives null.
const TIsdListStation* TIsdStationList::Station(const std::string& Id) const {
    const auto it = std::lower_bound(FStations.begin(), FStations.end(), Id,
                                     [](const TIsdListStation& s, const std::string& id) { return s.Id < id; });
    return it != FStations.end() && it->Id == Id ? &*it : nullptr;
}

// Proposes up to 30 years ending with last year: with ThisYear 2024 that is 1994 to 2023. A
// station whose data ended before ListYear ends there instead, so 1980 gives 1951 to 1980.
std::pair<int, int> DefaultYears(const TIsdListStation& s, int ListYear, int ThisYear) {
    int last = ThisYear - 1;
    if (s.LastYear > 0 && s.LastYear < ListYear) last = std::min(last, s.LastYear);
    int first = last - 29;
    // The inner min keeps first from passing last: a station begun in 2024, with last at 2023,
    // gives 2023 to 2023.
    if (s.FirstYear > 0) first = std::max(first, std::min(s.FirstYear, last));
    return {first, last};
}

} // namespace aerolune::download
