/*
 * Works out what a weather station's list entry leaves open: its country, time zone, standard UTC
 * offset, WMO number and a readable name. The loaders turn text and JSON files into plain maps and
 * lists. LoadIsoNumeric's map is needed to build TCountryOutlines; CountryAt then gives the
 * country code that ZoneOf uses to narrow the zones, and the zone name found leads
 * StandardOffsetMinutes to the compiled zone file. Malformed files stop the load with an
 * EInputError, while lookups that find nothing return an empty string.
 */
#include "isdstations.h"

#include "inputfile.h"
#include "numconv.h"
#include "rowwriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>
#include <sstream>

namespace aerolune::design {

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& reason) {
    throw EInputError(file + ": " + reason);
}

// Squared distance on a sphere, good for ranking nearby points.
double Rank(double lat1, double lon1, double lat2, double lon2) {
    constexpr double rad = 3.14159265358979323846 / 180.0;
    double dlon = std::fabs(lon1 - lon2);
    // Across the date line the short way round is taken: 179 and -179 differ by 358, which becomes
    // 2.
    if (dlon > 180) dlon = 360 - dlon;
    // Degrees of longitude shrink towards the poles: at latitude 60 one counts as half a degree of
    // latitude. The result is in squared degrees, fit only for comparing.
    const double x = dlon * std::cos((lat1 + lat2) / 2 * rad);
    const double y = lat1 - lat2;
    return x * x + y * y;
}

} // namespace

std::map<std::string, TIsdStationInfo> LoadIsdHistory(const std::string& fileName) {
    const auto lines = ReadInputLines(fileName);
    if (lines.empty() || SplitCsvLine(lines[0]).size() < 11 || SplitCsvLine(lines[0])[0] != "USAF")
        Fail(fileName, "header \"USAF\",\"WBAN\",\"STATION NAME\",... expected");
    std::map<std::string, TIsdStationInfo> out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const auto f = SplitCsvLine(lines[i]);
        if (f.size() < 11 || f[0].size() != 6 || f[1].size() != 5)
            Fail(fileName, "line " + std::to_string(i + 1) + ": bad row");
        TIsdStationInfo s;
        s.Id = f[0] + "-" + f[1];
        s.Name = f[2];
        s.Fips = f[3];
        s.State = f[4];
        s.Icao = f[5];
        double lat = 0, lon = 0, elev = 0;
        // A position of exactly 0, 0 counts as unknown. The numbers are stored whatever the
        // outcome, so test HasPosition before using them.
        s.HasPosition = TryStrToFloat(f[6], lat) && TryStrToFloat(f[7], lon) &&
                        !(lat == 0 && lon == 0) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
        s.Latitude = lat;
        s.Longitude = lon;
        // -999 and -999.9 mark an unknown elevation.
        s.HasElevation = TryStrToFloat(f[8], elev) && elev > -400;
        s.Elevation = elev;
        // 0 stands for an unknown date: unreadable text and days before 1900 both end up there.
        if (!TryStrToInt(f[9], s.Begin) || s.Begin < 19000101) s.Begin = 0;
        if (!TryStrToInt(f[10], s.End) || s.End < 19000101) s.End = 0;
        out[s.Id] = s;
    }
    return out;
}

std::map<std::string, std::string> LoadIsoNumeric(const std::string& regionsDir) {
    const std::string file = regionsDir + "/iso_3166-1.json";
    std::map<std::string, std::string> out;
    try {
        // The numeric codes stay text, so leading zeros survive and they can be compared with the
        // outline file's ids: "250" leads to "FR". A missing member throws and ends in Fail.
        const auto j = nlohmann::json::parse(ReadInputFile(file));
        for (const auto& e : j.at("3166-1"))
            out[e.at("numeric").get<std::string>()] = e.at("alpha_2").get<std::string>();
    } catch (const std::exception& e) {
        Fail(file, e.what());
    }
    return out;
}

TCountryOutlines::TCountryOutlines(const std::string& topoJsonFile,
                                   const std::map<std::string, std::string>& numericToIso2) {
    try {
        const auto j = nlohmann::json::parse(ReadInputFile(topoJsonFile));
        const auto& tr = j.at("transform");
        const double sx = tr.at("scale")[0], sy = tr.at("scale")[1];
        const double tx = tr.at("translate")[0], ty = tr.at("translate")[1];
        std::vector<std::vector<std::pair<double, double>>> arcs;
        for (const auto& a : j.at("arcs")) {
            std::vector<std::pair<double, double>> pts;
            // Points are stored as steps from the one before, starting at 0, 0 in each arc. With
            // scale 0.01 and translate -180, x steps of 100 and 5 add up to 100 and 105, thus -179
            // and -178.95.
            long x = 0, y = 0;
            for (const auto& p : a) {
                x += p[0].get<long>();
                y += p[1].get<long>();
                pts.emplace_back(x * sx + tx, y * sy + ty);
            }
            arcs.push_back(std::move(pts));
        }
        auto ring = [&](const nlohmann::json& r) {
            std::vector<std::pair<double, double>> pts;
            for (const auto& ai : r) {
                const long i = ai.get<long>();
                // A negative index means the arc run backwards, and ~i recovers its number: -1 is
                // arc 0, -3 is arc 2. at() throws for a number out of range, which the catch below
                // turns into a load error.
                const auto& arc = arcs.at(static_cast<std::size_t>(i >= 0 ? i : ~i));
                std::vector<std::pair<double, double>> seg(arc);
                if (i < 0) std::reverse(seg.begin(), seg.end());
                // Adjoining arcs share an end point, so the first point of later arcs is dropped
                // to avoid doubling it.
                pts.insert(pts.end(), seg.begin() + (pts.empty() ? 0 : 1), seg.end());
            }
            return pts;
        };
        for (const auto& g : j.at("objects").at("countries").at("geometries")) {
            if (!g.contains("id") || !g.contains("arcs")) continue;
            const auto iso = numericToIso2.find(g.at("id").get<std::string>());
            if (iso == numericToIso2.end()) continue;
            TCountryShape s;
            s.Iso2 = iso->second;
            const std::string type = g.at("type");
            if (type == "Polygon") {
                for (const auto& r : g.at("arcs"))
                    s.Rings.push_back(ring(r));
            } else if (type == "MultiPolygon") {
                // A MultiPolygon nests one level deeper. Outer rings and holes of all its parts
                // land in one flat list, which the even-odd test can still tell apart.
                for (const auto& poly : g.at("arcs"))
                    for (const auto& r : poly)
                        s.Rings.push_back(ring(r));
            }
            s.West = s.South = std::numeric_limits<double>::max();
            s.East = s.North = std::numeric_limits<double>::lowest();
            for (const auto& r : s.Rings)
                for (const auto& [x, y] : r) {
                    s.West = std::min(s.West, x);
                    s.East = std::max(s.East, x);
                    s.South = std::min(s.South, y);
                    s.North = std::max(s.North, y);
                }
            if (!s.Rings.empty()) FShapes.push_back(std::move(s));
        }
    } catch (const EInputError& e) {
        Fail(topoJsonFile, e.what());
    } catch (const std::exception& e) {
        Fail(topoJsonFile, std::string("not a TopoJSON country file: ") + e.what());
    }
    if (FShapes.empty()) Fail(topoJsonFile, "no countries");
}

std::string TCountryOutlines::CountryAt(double lat, double lon) const {
    for (const auto& s : FShapes) {
        if (lon < s.West || lon > s.East || lat < s.South || lat > s.North) continue;
        bool inside = false; // even-odd over every ring: holes stay out
        for (const auto& r : s.Rings)
            for (std::size_t i = 0, k = r.size() - 1; i < r.size(); k = i++) {
                const auto [xi, yi] = r[i];
                const auto [xk, yk] = r[k];
                // An edge counts when its ends lie on different sides of lat and it crosses east
                // of lon. Using the same strict comparison for both ends keeps a shared corner
                // from being miscounted and rules out yk == yi, so nothing is divided by zero. An
                // edge from x 10, y 0 to x 20, y 10 crosses lat 5 at 15, so a point at lon 12
                // flips inside.
                if ((yi > lat) != (yk > lat) && lon < (xk - xi) * (lat - yi) / (yk - yi) + xi)
                    inside = !inside;
            }
        if (inside) return s.Iso2;
    }
    // Outside all shapes, for instance at sea, the country of the nearest outline point is taken,
    // with no limit on the distance. Corners are measured, not the lines between them.
    std::string best;
    double bestRank = std::numeric_limits<double>::max();
    for (const auto& s : FShapes)
        for (const auto& r : s.Rings)
            for (const auto& [x, y] : r) {
                const double d = Rank(lat, lon, y, x);
                if (d < bestRank) bestRank = d, best = s.Iso2;
            }
    return best;
}

std::vector<TZoneEntry> LoadZoneTab(const std::string& fileName) {
    const auto lines = ReadInputLines(fileName);
    // "+DDMM+DDDMM" or "+DDMMSS+DDDMMSS".
    auto coord = [](const std::string& s, std::size_t degDigits, double& v) {
        if (s.size() != 1 + degDigits + 2 && s.size() != 1 + degDigits + 4) return false;
        int d = 0, m = 0, sec = 0;
        if (!TryStrToInt(s.substr(1, degDigits), d) || !TryStrToInt(s.substr(1 + degDigits, 2), m))
            return false;
        if (s.size() == 1 + degDigits + 4 && !TryStrToInt(s.substr(3 + degDigits, 2), sec))
            return false;
        // The sign is applied to the whole sum, since degrees of 00 could not carry it: "-0030" is
        // -(0 + 30 / 60) = -0.5.
        v = (d + m / 60.0 + sec / 3600.0) * (s[0] == '-' ? -1 : 1);
        return true;
    };
    std::vector<TZoneEntry> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.empty() || l[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream in(l);
        for (std::string t; std::getline(in, t, '\t');)
            f.push_back(t);
        // The search starts at 1 to pass the latitude's own sign: "+5130-00007" splits at 5 into
        // 51.5 and about -0.117 degrees.
        const std::size_t split = f.size() >= 2 ? f[1].find_first_of("+-", 1) : std::string::npos;
        TZoneEntry z;
        if (f.size() < 3 || split == std::string::npos ||
            !coord(f[1].substr(0, split), 2, z.Latitude) ||
            !coord(f[1].substr(split), 3, z.Longitude))
            Fail(fileName, "line " + std::to_string(i + 1) + ": bad row");
        z.Iso2 = f[0];
        z.Name = f[2];
        out.push_back(z);
    }
    return out;
}

std::string ZoneOf(const std::vector<TZoneEntry>& zones, const std::string& iso2, double lat,
                   double lon) {
    std::string best;
    double bestRank = std::numeric_limits<double>::max();
    for (const auto& z : zones)
        if (z.Iso2 == iso2) {
            const double d = Rank(lat, lon, z.Latitude, z.Longitude);
            if (d < bestRank) bestRank = d, best = z.Name;
        }
    return best;
}

namespace {

// The UTC offset in seconds at time t of a compiled time-zone file (TZif,
// RFC 8536): the local time type of the last transition at or before t;
// before the first, type 0; after the last, the file's closing TZ rule,
// where the lesser of its standard and daylight offsets is taken (the
// caller wants the lesser of a winter and a summer date). Reading the file itself keeps the
// process's TZ variable untouched, so other threads may use local time.
long TzifOffset(const std::string& bytes, std::int64_t t, const std::string& file) {
    auto bad = [&] { return EInputError("not a compiled time-zone file: " + file); };
    // at is the read position and stays within bytes. need must approve a block before it is read,
    // because u32 and i64 index unchecked.
    std::size_t at = 0;
    auto need = [&](std::size_t n) {
        if (n > bytes.size() - at) throw bad();
    };
    auto u32 = [&](std::size_t p) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[p + static_cast<std::size_t>(i)]);
        return v;
    };
    auto i64 = [&](std::size_t p) {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[p + static_cast<std::size_t>(i)]);
        return static_cast<std::int64_t>(v);
    };
    struct THeader {
        std::uint32_t IsUt, IsStd, Leap, Time, Type, Chars;
    };
    auto header = [&] {
        need(44);
        if (bytes.compare(at, 4, "TZif") != 0) throw bad();
        THeader h{u32(at + 20), u32(at + 24), u32(at + 28),
                  u32(at + 32), u32(at + 36), u32(at + 40)};
        at += 44;
        // The caps keep the size sums below small, and at least one type must exist because
        // offsetOfType(0) is the fallback.
        if (h.Type == 0 || h.Time > 100000 || h.Type > 256 || h.Chars > 65536 || h.Leap > 100000 ||
            h.IsUt > 256 || h.IsStd > 256)
            throw bad();
        return h;
    };
    THeader h = header();
    const char version = bytes[4];
    std::size_t timeSize = 4;
    if (version >= '2') {
        // Skip the 32-bit block for the 64-bit one that follows.
        const std::size_t v1 = std::size_t{h.Time} * 5 + std::size_t{h.Type} * 6 + h.Chars +
                               std::size_t{h.Leap} * 8 + h.IsStd + h.IsUt;
        need(v1);
        at += v1;
        h = header();
        timeSize = 8;
    }
    // Times come first, then one index byte per transition, then the types. With 3 transitions and
    // 8-byte times starting at 100, indices is 124 and types 127.
    const std::size_t times = at, indices = times + std::size_t{h.Time} * timeSize,
                      types = indices + h.Time;
    need(std::size_t{h.Time} * (timeSize + 1) + std::size_t{h.Type} * 6 + h.Chars +
         std::size_t{h.Leap} * (timeSize + 4) + h.IsStd + h.IsUt);
    auto transition = [&](std::size_t i) {
        return timeSize == 8
                   ? i64(times + 8 * i)
                   : static_cast<std::int64_t>(static_cast<std::int32_t>(u32(times + 4 * i)));
    };
    auto offsetOfType = [&](std::size_t k) {
        if (k >= h.Type) throw bad();
        return static_cast<long>(static_cast<std::int32_t>(u32(types + 6 * k)));
    };
    const std::size_t end = at + std::size_t{h.Time} * (timeSize + 1) + std::size_t{h.Type} * 6 +
                            h.Chars + std::size_t{h.Leap} * (timeSize + 4) + h.IsStd + h.IsUt;
    // The closing rule is looked for only from version '2' on; without it the table answers for
    // all t.
    const bool hasRule = version >= '2' && end < bytes.size();
    if (!hasRule || (h.Time > 0 && t < transition(h.Time - 1))) {
        if (h.Time == 0 || t < transition(0)) return offsetOfType(0);
        std::size_t lo = 0, hi = h.Time; // the last transition at or before t
        // transition(lo) <= t holds throughout, ensured at the start by the test above, and hi is
        // either h.Time or a transition after t.
        while (hi - lo > 1) {
            const std::size_t mid = (lo + hi) / 2;
            (transition(mid) <= t ? lo : hi) = mid;
        }
        return offsetOfType(static_cast<unsigned char>(bytes[indices + lo]));
    }
    // The closing TZ rule: "\nSTDoffset[DST[offset][,rule]]\n".
    std::size_t p = end + 1;
    const std::size_t stop = bytes.find('\n', p);
    if (end >= bytes.size() || bytes[end] != '\n' || stop == std::string::npos) throw bad();
    auto name = [&] {
        // A name in <> may hold digits and signs that would otherwise be read as the offset, as in
        // "<-03>3".
        if (p < stop && bytes[p] == '<') {
            p = bytes.find('>', p);
            if (p == std::string::npos || p > stop) throw bad();
            ++p;
        } else {
            while (p < stop && std::isalpha(static_cast<unsigned char>(bytes[p])))
                ++p;
        }
    };
    // A POSIX offset is west-positive; the result is east-positive seconds.
    auto posixOffset = [&](long& out) {
        if (p >= stop || !(std::isdigit(static_cast<unsigned char>(bytes[p])) || bytes[p] == '+' ||
                           bytes[p] == '-'))
            return false;
        // "EST5" gives -18000 and "CET-1" gives 3600; "IST-5:30" gives 5 * 3600 + 30 * 60 = 19800.
        const int sign = bytes[p] == '-' ? 1 : -1;
        if (bytes[p] == '+' || bytes[p] == '-') ++p;
        long parts[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            if (k > 0) {
                if (p >= stop || bytes[p] != ':') break;
                ++p;
            }
            while (p < stop && std::isdigit(static_cast<unsigned char>(bytes[p])))
                parts[k] = parts[k] * 10 + (bytes[p++] - '0');
        }
        out = sign * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
        return true;
    };
    name();
    long standard = 0;
    if (!posixOffset(standard)) throw bad();
    if (p >= stop || bytes[p] == ',') return standard;
    name();
    // One hour ahead of standard is the default; posixOffset leaves it alone when the rule gives
    // no daylight offset.
    long daylight = standard + 3600;
    posixOffset(daylight);
    // "IST-1GMT0" calls the summer time standard and yields 3600 and 0; the lesser, 0, is the
    // winter offset.
    return std::min(standard, daylight);
}

} // namespace

int StandardOffsetMinutes(const std::string& zone, const std::string& zoneInfoDir) {
    const std::filesystem::path file = std::filesystem::path(zoneInfoDir) / zone;
    if (zone.empty() || zone.find("..") != std::string::npos ||
        !std::filesystem::is_regular_file(file))
        throw EInputError("unknown time zone \"" + zone + "\"");
    const std::string bytes = ReadInputFile(file.string(), 1u << 20);
    // 15 January and 15 July 2019, 12:00 UTC.
    const long least = std::min(TzifOffset(bytes, 1547553600, file.string()),
                                TzifOffset(bytes, 1563192000, file.string()));
    return static_cast<int>(least / 60);
}

std::string WmoOfUsaf(const std::string& usaf) {
    if (usaf.size() != 6 || usaf[5] != '0') return {};
    for (char c : usaf)
        if (c < '0' || c > '9') return {};
    // The digit test above keeps std::stoi from throwing. The first three digits decide: "037720"
    // passes with 37, while "720120" and "007010" give an empty string. The result keeps all six
    // digits.
    const int block = std::stoi(usaf.substr(0, 3));
    if (block < 10 || block == 720 || block == 721 || block >= 990) return {};
    return usaf;
}

std::string IsdStationName(const std::string& name) {
    static const std::set<std::string> keep = {"AP",   "AFB", "RAF", "NAS", "AAF", "MCAS",
                                               "ANG",  "ARB", "NWS", "WSO", "WFO", "FAA",
                                               "USAF", "US",  "USA", "UK",  "II",  "III"};
    std::string out, word;
    auto flush = [&] {
        if (keep.count(word) == 0) {
            bool first = true;
            // A letter stays capital at the word's start or after a character that is neither
            // letter nor apostrophe: "JOHN'S" becomes "John's" and "ST.LOUIS" becomes "St.Louis".
            for (char& c : word) {
                if (c >= 'A' && c <= 'Z' && !first) c = static_cast<char>(c - 'A' + 'a');
                first = !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'');
            }
        }
        out += word;
        word.clear();
    };
    for (char c : CleanText(name)) {
        if (c == ' ' || c == '/' || c == '-' || c == '(' || c == ')') {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    // The last word has no separator after it, so without this call it would be lost.
    flush();
    return out;
}

} // namespace aerolune::design
