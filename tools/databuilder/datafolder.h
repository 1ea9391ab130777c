// Writing the data folder: region files, INI lists, the list of sources,
// the screening report, the files left out and the place lists. Every file ends each line with CR
// LF.
#pragma once

#include "places.h"
#include "station.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace aerolune::databuild {

// One checked row with the station it came from.
struct TRowOut {
    std::string Row;
    const TStation* Station = nullptr;
};

struct TWriteSummary {
    std::size_t Stations = 0, Countries = 0, Places = 0, PlaceCountries = 0;
};

// The lines of an INI file of one section.
std::vector<std::string> IniLines(const std::string& section,
                                  const std::vector<std::pair<std::string, std::string>>& entries);

// The header and the line of one station in SCREENING.csv: the values of
// each element present in its file and those each test dropped.
std::string ScreeningHeader();
std::string ScreeningLine(const TStation& s);

// Gives each station its state or province from the gazetteer and its row,
// checked as the viewer will read it; a station whose row fails the check is
// refused (its file and "consistency check failed: " with the faults).
std::vector<TRowOut>
CheckedRows(std::vector<TStation>& stations, const TGazetteer& gazetteer,
            const std::function<void(const std::string& file, const std::string& reason)>& refuse);

// Sorts the rows by region, country, station name (then WMO number and file)
// and writes OutDir/Data (OutDir/LongTerm for the long-term set, whose
// SOURCES.csv adds first_year,last_year,years), with LEFTOUT.csv listing the
// files left out and why. Throws EInOutError when a file cannot be written.
TWriteSummary WriteDataFolder(const std::string& OutDir, std::vector<TRowOut> rows,
                              const std::vector<std::pair<std::string, std::string>>& leftOut,
                              const std::map<std::string, TCountry>& countries,
                              const TGazetteer& gazetteer, bool longTerm = false);

} // namespace aerolune::databuild
