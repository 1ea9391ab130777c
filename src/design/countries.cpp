/*
 * Reads the CSV and JSON lists behind the country and weather-source tables and returns them as
 * maps. The common names are loaded first, because each country row then looks up its own by
 * alpha-3 code to settle its display name. Both loaders check the header, skip empty lines and
 * throw on the first bad row, so a caller gets a whole map or an exception.
 */
#include "countries.h"

#include "inputfile.h"
#include "numconv.h"
#include "rowwriter.h"

#include <nlohmann/json.hpp>

namespace aerolune::design {

const std::array<const char*, 7> RegionNames = {
    "Africa", "Asia",      "South America", "North and Central America", "South-West Pacific",
    "Europe", "Antarctica"};

// Starts with one empty field and opens another at each comma outside quotes, so an empty line
// gives one field and a trailing comma an empty last one. For example, a,"b, ""c""" gives two
// fields: a and b, "c".
std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one; otherwise the first of
            // the pair would end the quoted part.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                out.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else if (c != '\r') {
            out.back() += c;
        }
    }
    return out;
}

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

[[noreturn]] void Fail(const std::string& file, const std::string& reason) {
    throw EInputError(file + ": " + reason);
}

} // namespace

std::string RowNameOf(const std::string& isoName) {
    return CleanText(isoName);
}

std::string DisplayNameOf(const std::string& isoName, const std::string& commonName) {
    if (!commonName.empty()) return CleanText(commonName);
    const auto comma = isoName.find(", ");
    // Only a name with no further comma is turned: "Korea, Republic of" becomes "Republic of
    // Korea", while "Saint Helena, Ascension and Tristan da Cunha" fails the tail test and keeps
    // its order.
    if (comma != std::string::npos && isoName.find(',', comma + 1) == std::string::npos) {
        const std::string head = isoName.substr(0, comma), tail = isoName.substr(comma + 2);
        if (tail.find(' ') == std::string::npos || EndsWith(tail, " of") ||
            EndsWith(tail, " of the"))
            return CleanText(tail + " " + head);
    }
    return RowNameOf(isoName);
}

std::map<std::string, TCountry> LoadCountries(const std::string& regionsDir) {
    const std::string jsonFile = regionsDir + "/iso_3166-1.json";
    std::map<std::string, std::string> commonNames; // alpha-3 -> common name
    try {
        const auto j = nlohmann::json::parse(ReadInputFile(jsonFile));
        for (const auto& e : j.at("3166-1"))
            if (e.contains("common_name"))
                commonNames[e.at("alpha_3").get<std::string>()] =
                    e.at("common_name").get<std::string>();
    } catch (const nlohmann::json::exception& e) {
        Fail(jsonFile, e.what());
    } catch (const EInputError& e) {
        // Thrown again so that the message starts with the file name, as it does for JSON errors.
        Fail(jsonFile, e.what());
    }

    const std::string csvFile = regionsDir + "/country_region.csv";
    const auto lines = ReadInputLines(csvFile);
    if (lines.empty() || SplitCsvLine(lines[0]).size() < 4 ||
        SplitCsvLine(lines[0])[3] != "wmo_region")
        Fail(csvFile, "header iso3,iso2,name,wmo_region,... expected");
    std::map<std::string, TCountry> out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const auto f = SplitCsvLine(lines[i]);
        int region = 0;
        if (f.size() < 4 || !TryStrToInt(f[3], region) || region < 1 || region > 7)
            Fail(csvFile, "line " + std::to_string(i + 1) + ": bad row");
        TCountry c;
        c.Iso3 = f[0];
        c.Iso2 = f[1];
        c.RowName = RowNameOf(f[2]);
        const auto cn = commonNames.find(c.Iso3);
        c.DisplayName = DisplayNameOf(f[2], cn == commonNames.end() ? "" : cn->second);
        c.Region = region;
        // A later row with the same code replaces the earlier one.
        out[c.Iso3] = c;
    }
    return out;
}

std::map<std::string, TSourceInfo> LoadSources(const std::string& fileName) {
    const auto lines = ReadInputLines(fileName);
    if (lines.empty() || SplitCsvLine(lines[0]).size() < 14 || SplitCsvLine(lines[0])[0] != "file")
        Fail(fileName, "header file,wmo,...,path_in_repo expected");
    std::map<std::string, TSourceInfo> out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const auto f = SplitCsvLine(lines[i]);
        if (f.size() < 14) Fail(fileName, "line " + std::to_string(i + 1) + ": too few fields");
        // Fields 9 to 13 fill TSourceInfo by position, so their order must match its members;
        // index 13 is why a row needs 14 fields.
        out[f[0]] = TSourceInfo{f[9], f[10], f[11], f[12], f[13]};
    }
    return out;
}

} // namespace aerolune::design
