// One weather file turned into a station: its hours read and screened, its
// design conditions computed and its region-file row filled in.
#pragma once

#include "countries.h"
#include "rowwriter.h"
#include "screening.h"

#include <map>
#include <string>

namespace aerolune::design {

// One weather file turned into a station row (all but the state or province,
// which needs the gazetteer), its hours screened first. Throws EInputError
// with the reason, also for a station the screening leaves too few hours.
struct TStation {
    std::string FileName;
    std::string Iso2;
    std::string EpwState;
    TStationRecord Row;
    TSourceInfo Source;
    TScreenReport Screen; // what the screening dropped
    int FirstYear = 0, LastYear = 0; // years of a long-term station, 0 otherwise
};
TStation BuildStation(const std::string& path, const std::string& fileName,
                      const std::map<std::string, TCountry>& countries,
                      const std::map<std::string, TSourceInfo>& sources);

} // namespace aerolune::design
