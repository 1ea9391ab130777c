/*
 * Keeps stations and places in memory and answers text searches over both. Stored names and
 * queries pass through the same folding and normalising, so matching is plain byte comparison.
 * Stations are ranked one by one in a full scan, while places are found by binary search in a
 * sorted list of word starts and then paired with their nearest stations through unit vectors.
 * Results point into the index's own vectors, so a later add or load can leave them dangling.
 * Stations need positions in the index before a place search can list them as near.
 */
#include "searchindex.h"

#include "errors.h"
#include "inifile.h"
#include "lineio.h"
#include "markupescape.h"
#include "numconv.h"
#include "weather.h"

#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace aerolune {

namespace {

// Unsigned, so that they index a split row and compare with its size() without mixing signs.
constexpr auto CountryColumn = static_cast<std::size_t>(ColumnOf(TRecordField::Country));
constexpr auto ProvStateColumn = static_cast<std::size_t>(ColumnOf(TRecordField::ProvState));
constexpr auto StationColumn = static_cast<std::size_t>(ColumnOf(TRecordField::Station));
constexpr auto WmoColumn = static_cast<std::size_t>(ColumnOf(TRecordField::WMONumber));
constexpr auto LatitudeColumn = static_cast<std::size_t>(ColumnOf(TRecordField::Latitude));
constexpr auto LongitudeColumn = static_cast<std::size_t>(ColumnOf(TRecordField::Longitude));

// Expects folded text: a capital would count as a gap. Bytes from 0x80 up count as letters, which
// keeps multi-byte UTF-8 characters whole.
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
        // The blank is written when the next word begins, so a gap at the end leaves none and the
        // empty() test drops one at the start: " st. john's " gives "st john s".
        if (gap && !out.empty()) out += ' ';
        gap = false;
        out += c;
    }
    return out;
}

// Relies on the single blanks Normalise leaves: "new york" is cut at 0 to 3 and 4 to 8, and start
// 9 then ends the loop.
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

// Ordered from weakest to strongest; std::max and the >= tests in the ranking depend on this
// order.
enum TMatch { mNone, mInside, mWordStart, mStart, mWhole };

constexpr double EarthRadiusKm = 6371.0;

} // namespace

// The dot product of two such vectors is the cosine of the angle between the positions, which is
// what the distance code uses. Latitude 0, longitude 90 gives about (0, 1, 0).
TSearchIndex::TVector TSearchIndex::UnitVector(double Latitude, double Longitude) {
    constexpr double DegreesPerRadian = 180.0 / 3.14159265358979323846;
    const double phi = Latitude / DegreesPerRadian, lambda = Longitude / DegreesPerRadian;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

namespace {

// Gives the strongest way needle occurs in hay, both already normalised. An empty needle matches
// nothing, so a station without a WMO number or place text causes no false hit.
TMatch MatchIn(const std::string& hay, const std::string& needle) {
    if (needle.empty()) return mNone;
    if (hay == needle) return mWhole;
    TMatch best = mNone;
    // Goes on after a hit inside a word because a better one may follow: "lo" in "oslo lo" is
    // inside at 2, then a word start at 5. Moving by one byte also catches overlapping hits.
    for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) {
        if (at == 0) return mStart;
        // A word start replaces anything weaker, and a later hit inside a word cannot lower it
        // again.
        best = hay[at - 1] == ' ' ? mWordStart : std::max(best, mInside);
    }
    return best;
}

// Rank of a match, lower is better; -1 for no match.
int Rank(const std::string& name, const std::string& place, const std::string& wmo,
         const std::string& query, const std::vector<std::string>& words) {
    const TMatch n = MatchIn(name, query);
    if (n == mWhole) return 0;
    // The station's own WMO number, even when a name also starts with it.
    const TMatch w = MatchIn(wmo, query);
    if (w == mWhole) return 1;
    switch (n) {
    case mStart: return 2;
    case mWordStart: return 3;
    case mInside: return 4;
    case mWhole:
    case mNone: break;
    }
    // A WMO number that merely contains the whole query does not count here; the fields of place
    // are tried next.
    if (w == mStart) return 5;
    const TMatch p = MatchIn(place, query);
    if (p >= mWordStart) return 6;
    if (p == mInside) return 7;
    // Several words: each must be found somewhere.
    if (words.size() < 2) return -1;
    // Each word may match in a different field, so "paris fran" finds a name "paris orly" with the
    // place "france" at rank 8. With "aris fran" one word lies inside another, which gives 9.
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
    // Decomposing splits a letter from its accent so that STRIPMARK can drop the accent; COMPAT
    // also replaces compatibility forms such as full-width letters.
    const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE |
                                                        UTF8PROC_STRIPMARK | UTF8PROC_CASEFOLD |
                                                        UTF8PROC_COMPAT);
    const utf8proc_ssize_t n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                     static_cast<utf8proc_ssize_t>(utf8.size()), &out, options);
    if (n < 0) return utf8; // cannot happen for valid UTF-8
    // utf8proc allocates the result with malloc and leaves it to the caller; the owner frees it
    // even when building the string throws.
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
    return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
}

std::string UpperCase(std::string_view text) {
    const std::string utf8 = AsUtf8(std::string(text));
    std::string out;
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(utf8.size());
    while (left > 0) {
        utf8proc_int32_t c = 0;
        // Reads one code point and returns its length in bytes. Stopping at zero or a negative
        // value keeps the loop from standing still or moving backwards.
        const utf8proc_ssize_t n = utf8proc_iterate(p, left, &c);
        if (n <= 0) break; // cannot happen for valid UTF-8
        utf8proc_uint8_t buf[4];
        const utf8proc_ssize_t m = utf8proc_encode_char(utf8proc_toupper(c), buf);
        out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(m));
        p += n;
        left -= n;
    }
    return out;
}

double GreatCircleKm(double Latitude1, double Longitude1, double Latitude2, double Longitude2) {
    // Example: (0, 0) and (0, 90) have the dot product 0, an angle of a quarter turn, and so a
    // distance of about 10007.5 km.
    const TSearchIndex::TVector a = TSearchIndex::UnitVector(Latitude1, Longitude1);
    const TSearchIndex::TVector b = TSearchIndex::UnitVector(Latitude2, Longitude2);
    // Rounding can take the cosine just beyond -1..1 for points that
    // coincide or lie opposite each other.
    return std::acos(std::clamp(a.X * b.X + a.Y * b.Y + a.Z * b.Z, -1.0, 1.0)) * EarthRadiusKm;
}

// Keeps the readable texts in Ref for the caller and folded copies for matching. HasPosition stays
// false, so Find sees the station but FindPlaces leaves it out.
void TSearchIndex::Add(int Region, int RecNo, const std::string& Station,
                        const std::string& ProvState, const std::string& Country,
                        const std::string& WMONumber) {
    TEntry e;
    e.Ref = {Region, RecNo, AsUtf8(Station), AsUtf8(ProvState), AsUtf8(Country), AsUtf8(WMONumber)};
    e.Name = Normalise(FoldForSearch(Station));
    // Joined with a blank so that one query can run across both, such as "ontario canada". With no
    // province, Normalise removes the leading blank.
    e.Place = Normalise(FoldForSearch(ProvState + " " + Country));
    e.Wmo = Normalise(FoldForSearch(WMONumber));
    FEntries.push_back(std::move(e));
}

void TSearchIndex::Add(int Region, int RecNo, const std::string& Station,
                       const std::string& ProvState, const std::string& Country,
                       const std::string& WMONumber, double Latitude, double Longitude) {
    Add(Region, RecNo, Station, ProvState, Country, WMONumber);
    TStationRef& ref = FEntries.back().Ref;
    ref.Latitude = Latitude;
    ref.Longitude = Longitude;
    // The coordinates are stored even when out of range, so HasPosition must be checked before
    // using them. NaN fails both comparisons and also counts as no position.
    ref.HasPosition = std::abs(Latitude) <= 90 && std::abs(Longitude) <= 180;
    if (ref.HasPosition) FEntries.back().At = UnitVector(Latitude, Longitude);
}

void TSearchIndex::AddPlace(const std::string& Name, const std::string& Division,
                            const std::string& Country, double Latitude, double Longitude) {
    const std::string folded = Normalise(FoldForSearch(Name));
    // A name without letters or digits could never be searched for, so it is not stored.
    if (folded.empty()) return;
    // Keys hold indexes and offsets, not pointers, because FPlaces and FPlaceNames may move in
    // memory as they grow.
    const auto place = static_cast<std::uint32_t>(FPlaces.size());
    FPlaces.push_back({AsUtf8(Name), AsUtf8(Division), AsUtf8(Country), Latitude, Longitude});
    const auto start = static_cast<std::uint32_t>(FPlaceNames.size());
    FPlaceNames += folded;
    const auto length = static_cast<std::uint32_t>(folded.size());
    // Makes one key per word: "new york" gets keys at offsets 0 and 4, so a search for the start
    // of a name also finds "york".
    for (std::uint32_t i = 0; i < length; ++i)
        if (i == 0 || folded[i - 1] == ' ') FPlaceKeys.push_back({start, length, i, place});
    FPlaceKeysSorted = false;
}

void TSearchIndex::LoadPlaceFiles(const std::string& PlacesFolder) {
    // The three are emptied together, since each key refers to positions in the other two.
    // Stations are kept.
    FPlaces.clear();
    FPlaceNames.clear();
    FPlaceKeys.clear();
    const TIniFile codes(PlacesFolder + "country_iso_codes.ini");
    std::vector<std::string> fields;
    std::string line;
    for (const auto& entry : codes.ReadSectionValues("codes")) {
        const auto eq = entry.find('=');
        if (eq == std::string::npos) continue;
        const std::string code = entry.substr(0, eq), country = entry.substr(eq + 1);
        // A code names a file of this folder: letters and digits only.
        if (code.empty() || !std::all_of(code.begin(), code.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            }))
            continue;
        // The try block covers one country, so a failing file does not stop the next; places read
        // from it before the failure stay.
        try {
            TLineReader file(PlacesFolder + code + ".csv");
            while (file.ReadLine(line)) {
                SplitRow(line, ',', fields);
                double latitude = 0, longitude = 0;
                // The field count is tested first, as the conversions index fields 2 and 3. A
                // heading row drops out here because its text is not a number.
                if (fields.size() < 4 || !TryStrToFloat(fields[2], latitude) ||
                    !TryStrToFloat(fields[3], longitude))
                    continue;
                AddPlace(fields[0], fields[1], country, latitude, longitude);
            }
        } catch (const EInOutError&) {
            // A country without a place list has no places to find.
        }
    }
    // Sorting once after all files avoids a sort per place and spares the first search that work.
    SortPlaceKeys();
}

// Const because FindPlaces needs it, yet it may reorder the mutable key list when places were
// added since the last sort.
void TSearchIndex::SortPlaceKeys() const {
    if (FPlaceKeysSorted) return;
    std::sort(FPlaceKeys.begin(), FPlaceKeys.end(),
              [this](const TPlaceKey& a, const TPlaceKey& b) { return KeyText(a) < KeyText(b); });
    FPlaceKeysSorted = true;
}

std::vector<TPlaceHit> TSearchIndex::FindPlaces(std::string_view Text, std::size_t Limit,
                                                std::size_t PerPlace) const {
    std::vector<TPlaceHit> result;
    const std::string query = Normalise(FoldForSearch(Text));
    // Counts the bytes other than blanks, so "a b" passes with 2 while "a" gives no result.
    std::size_t letters = 0;
    for (char c : query)
        letters += c != ' ';
    if (letters < 2 || Limit == 0 || FPlaceKeys.empty()) return result;
    SortPlaceKeys();

    // The keys that start with the query stand together in the sorted list.
    // A short query can start thousands of them: the first ones in order are
    // enough to find the names equal to it and the shortest names.
    constexpr std::size_t MaxScanned = 4000;
    struct TCandidate {
        int Rank; // 0 the whole name, 1 the name's start, 2 a later word's start
        std::uint32_t Length;
        std::uint32_t Place;
        std::string_view Name;
    };
    std::vector<TCandidate> candidates;
    // A key that starts with the query never sorts before it, so this lands on the first such key,
    // if there is one. The binary search needs the keys sorted by the same KeyText.
    auto it = std::lower_bound(
        FPlaceKeys.begin(), FPlaceKeys.end(), query,
        [this](const TPlaceKey& k, const std::string& q) { return KeyText(k) < q; });
    for (std::size_t n = 0; it != FPlaceKeys.end() && n < MaxScanned; ++it, ++n) {
        const std::string_view key = KeyText(*it);
        if (key.substr(0, query.size()) != query) break;
        // The start is known to match, so equal length means the whole name. For "york": "york"
        // gets 0, "yorkshire" 1 and "new york" 2.
        const int rank = it->Word != 0 ? 2 : (it->Length == query.size() ? 0 : 1);
        candidates.push_back({rank, it->Length, it->Place,
                              std::string_view(FPlaceNames).substr(it->Start, it->Length)});
    }
    // The place index as last criterion keeps the order of equally named places the same from
    // search to search.
    std::sort(candidates.begin(), candidates.end(), [](const TCandidate& a, const TCandidate& b) {
        if (a.Rank != b.Rank) return a.Rank < b.Rank;
        if (a.Length != b.Length) return a.Length < b.Length;
        if (a.Name != b.Name) return a.Name < b.Name;
        return a.Place < b.Place;
    });

    for (const TCandidate& c : candidates) {
        if (result.size() >= Limit) break;
        // A name that repeats a word gives several candidates for one place: "baden" meets "baden
        // baden" at both words. The better ranked one comes first and is kept.
        const bool seen = std::any_of(result.begin(), result.end(), [&](const TPlaceHit& h) {
            return h.Place == &FPlaces[c.Place];
        });
        if (seen) continue;
        TPlaceHit hit;
        hit.Place = &FPlaces[c.Place];
        // The nearest stations: the largest cosines of the angle between the
        // place and the station, seen from the earth's centre.
        const TVector p = UnitVector(hit.Place->Latitude, hit.Place->Longitude);
        // Pairs each positioned station with its cosine. The list is rebuilt for every place
        // returned, so the cost grows with Limit times the number of stations.
        std::vector<std::pair<double, const TEntry*>> all;
        all.reserve(FEntries.size());
        for (const auto& e : FEntries)
            if (e.Ref.HasPosition) all.emplace_back(p.X * e.At.X + p.Y * e.At.Y + p.Z * e.At.Z, &e);
        const std::size_t n = std::min(PerPlace, all.size());
        // A larger cosine means a smaller angle, so descending order puts the nearest first. Only
        // the first n need sorting, and acos is then computed just for those.
        std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < n; ++i)
            hit.Nearest.emplace_back(&all[i].second->Ref,
                                     std::acos(std::clamp(all[i].first, -1.0, 1.0)) *
                                         EarthRadiusKm);
        result.push_back(std::move(hit));
    }
    return result;
}

void TSearchIndex::LoadRegionFiles(bool SkipUnreadable) {
    // Pointers from earlier Find or FindPlaces calls to stations end here; the places stay.
    FEntries.clear();
    std::vector<std::string> pieces;
    std::string line;
    for (int region = 1; region <= 7; ++region) {
        try {
            TLineReader file(RegionFileName(region));
            int row = 0;
            while (file.ReadLine(line)) {
                // Counted before any row is skipped, so RecNo remains the line number in the file,
                // as in the scans of TWeather.
                ++row;
                SplitRow(line, ',', pieces);
                // Drops blank and cut-off rows. The reads below rely on the station, province and
                // country columns lying before the WMO column.
                if (pieces.size() <= WmoColumn) continue;
                double latitude = 999, longitude = 999; // no position
                // Without two readable coordinates the station is still added, so it can be found
                // by text.
                if (pieces.size() > std::max(LatitudeColumn, LongitudeColumn) &&
                    TryStrToFloat(pieces[LatitudeColumn], latitude) &&
                    TryStrToFloat(pieces[LongitudeColumn], longitude))
                    Add(region, row, pieces[StationColumn], pieces[ProvStateColumn],
                        pieces[CountryColumn], pieces[WmoColumn], latitude, longitude);
                else
                    Add(region, row, pieces[StationColumn], pieces[ProvStateColumn],
                        pieces[CountryColumn], pieces[WmoColumn]);
            }
        } catch (const EInOutError&) {
            // Rows read before the failure remain in the index whether the error is passed on or
            // skipped.
            if (!SkipUnreadable) throw;
        }
    }
}

std::vector<const TStationRef*> TSearchIndex::Find(std::string_view Text, std::size_t Limit) const {
    const std::string query = Normalise(FoldForSearch(Text));
    std::vector<const TStationRef*> result;
    if (query.empty() || Limit == 0) return result;
    // Split once here, since the ranking uses the same words for every station.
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
    // Equal ranks go by folded name, then by region and row, so stations sharing a name keep a
    // fixed order.
    auto better = [](const THit& a, const THit& b) {
        if (a.Rank != b.Rank) return a.Rank < b.Rank;
        if (a.Entry->Name != b.Entry->Name) return a.Entry->Name < b.Entry->Name;
        if (a.Entry->Ref.Region != b.Entry->Ref.Region) return a.Entry->Ref.Region < b.Entry->Ref.Region;
        return a.Entry->Ref.RecNo < b.Entry->Ref.RecNo;
    };
    // Only the best n hits are put in order; partial_sort must not be given an end beyond the hits
    // when fewer than Limit were found.
    const std::size_t n = std::min(Limit, hits.size());
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(n), hits.end(), better);
    for (std::size_t i = 0; i < n; ++i)
        result.push_back(&hits[i].Entry->Ref);
    return result;
}

} // namespace aerolune
