// The countries of ISO 3166-1 with their WMO regions, and the input file
// list SOURCES.csv of the weather files.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace aerolune::design {

// Region names, in region order 1 to 7.
extern const std::array<const char*, 7> RegionNames;

struct TCountry {
    std::string Iso3, Iso2;
    std::string RowName;     // the country value written into the rows
    std::string DisplayName; // the common name the browse list shows
    int Region = 0;
};

// Keyed by alpha-3 code. Reads country_region.csv and iso_3166-1.json of the
// folder; throws EInputError naming the file and the reason.
std::map<std::string, TCountry> LoadCountries(const std::string& regionsDir);

// The country value of a row: the ISO name with commas made blanks.
std::string RowNameOf(const std::string& isoName);
// A common name for display: the ISO common name where there is one; else a
// name of the form "Virgin Islands, U.S." turned round ("U.S. Virgin Islands")
// when its tail is a single word or ends in "of" / "of the"; else RowNameOf.
std::string DisplayNameOf(const std::string& isoName, const std::string& commonName);

// Splits one CSV line; fields may be quoted with '"' (doubled inside).
std::vector<std::string> SplitCsvLine(const std::string& line);

struct TSourceInfo {
    std::string SourceTag, Licence, Repo, Commit, Path;
};
// SOURCES.csv of the weather folder, keyed by file name.
std::map<std::string, TSourceInfo> LoadSources(const std::string& fileName);

} // namespace aerolune::design
