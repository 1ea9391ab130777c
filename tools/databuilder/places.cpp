#include "places.h"

#include "fixedpoint.h"
#include "inputfile.h"
#include "numconv.h"
#include "rowwriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

namespace aerolune::databuild {

namespace {

std::string ReadJsonFile(const std::string& dir, const std::string& base, std::string& used) {
    used = dir + "/" + base;
    if (!std::filesystem::exists(used)) used += ".xz";
    try {
        return ReadInputFile(used);
    } catch (const EInputError& e) {
        throw EInputError(used + ": " + e.what());
    }
}

std::string Field(const nlohmann::json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NameLess(const TPlace& a, const TPlace& b) {
    const auto n = std::min(a.Name.size(), b.Name.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = Lower(a.Name[i]), y = Lower(b.Name[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.Name.size() != b.Name.size()) return a.Name.size() < b.Name.size();
    return std::tie(a.Name, a.Division, a.Latitude, a.Longitude) <
           std::tie(b.Name, b.Division, b.Latitude, b.Longitude);
}

} // namespace

TGazetteer::TGazetteer(const std::string& dir, const std::set<std::string>& countries) {
    std::string file;
    try {
        const auto admin = nlohmann::json::parse(ReadJsonFile(dir, "admin1.json", file));
        for (const auto& e : admin)
            FDivisions[Field(e, "code")] = CleanText(Field(e, "name"));
    } catch (const nlohmann::json::exception& e) {
        throw EInputError(file + ": " + e.what());
    }

    try {
        const std::string text = ReadJsonFile(dir, "cities.json", file);
        // Keep only the places of the wanted countries while parsing.
        nlohmann::json::parser_callback_t keep = [&](int depth, nlohmann::json::parse_event_t ev,
                                                     nlohmann::json& parsed) {
            if (depth != 1 || ev != nlohmann::json::parse_event_t::object_end) return true;
            return countries.count(Field(parsed, "country")) > 0;
        };
        const auto cities = nlohmann::json::parse(text, keep);
        for (const auto& e : cities) {
            const std::string country = Field(e, "country");
            TPlace p;
            p.Name = CleanText(Field(e, "name"));
            if (p.Name.empty() || !TryStrToFloat(Field(e, "lat"), p.Latitude) ||
                !TryStrToFloat(Field(e, "lng"), p.Longitude))
                continue;
            const std::string admin1 = Field(e, "admin1");
            if (!admin1.empty()) {
                const auto d = FDivisions.find(country + "." + admin1);
                if (d != FDivisions.end()) p.Division = d->second;
            }
            FPlaces[country].push_back(std::move(p));
        }
    } catch (const nlohmann::json::exception& e) {
        throw EInputError(file + ": " + e.what());
    }
    for (auto& [c, list] : FPlaces)
        std::sort(list.begin(), list.end(), NameLess);
}

const std::vector<TPlace>& TGazetteer::PlacesOf(const std::string& iso2) const {
    static const std::vector<TPlace> none;
    const auto it = FPlaces.find(iso2);
    return it == FPlaces.end() ? none : it->second;
}

std::string TGazetteer::DivisionName(const std::string& code) const {
    const auto it = FDivisions.find(code);
    return it == FDivisions.end() ? std::string() : it->second;
}

std::string TGazetteer::DivisionNamed(const std::string& iso2, const std::string& Name) const {
    auto same = [](const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (Lower(a[i]) != Lower(b[i])) return false;
        return true;
    };
    const std::string prefix = iso2 + ".";
    for (auto it = FDivisions.lower_bound(prefix);
         it != FDivisions.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        if (same(it->second, Name)) return it->second;
    return "";
}

std::string TGazetteer::NearestDivision(const std::string& iso2, double lat, double lon,
                                        double MaxKm) const {
    return NearestDivisionIn(PlacesOf(iso2), lat, lon, MaxKm);
}

std::vector<std::string> PlacesFileLines(const std::vector<TPlace>& places) {
    std::vector<std::string> lines;
    lines.reserve(places.size());
    for (const TPlace& p : places)
        lines.push_back(p.Name + "," + p.Division + "," + FormatFixed(p.Latitude, 4) + "," +
                        FormatFixed(p.Longitude, 4));
    return lines;
}

} // namespace aerolune::databuild
