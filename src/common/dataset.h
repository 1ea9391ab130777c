// The two data sets the program can show, and the one place that knows which
// is chosen. Every file of a data set (region files, regions.ini,
// countries.ini, Places/, SOURCES.csv) is named through DataPath, so that
// changing the choice moves every reader to the other folder at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace aerolune {

enum class TDataSet {
    dsTypicalYear, // Data/: one typical year per station (the default)
    dsLongTerm,    // LongTerm/: many years of hourly observations per station
};

// The folder of a data set beside the program: "Data" or "LongTerm".
const char* DataSetFolder(TDataSet Set);
// Its name for people: "Typical year" or "Long term".
const char* DataSetTitle(TDataSet Set);
// Its name in settings and on the command line: "typical" or "longterm".
const char* DataSetKey(TDataSet Set);
std::optional<TDataSet> ParseDataSet(std::string_view Key);
TDataSet OtherDataSet(TDataSet Set);

// The chosen data set; the typical year until another is chosen.
TDataSet ChosenDataSet();
void ChooseDataSet(TDataSet Set);

// The path of the file Name of a data set relative to the program's folder:
// DataSetPath(dsLongTerm, "region3.csv") is "LongTerm/region3.csv".
std::string DataSetPath(TDataSet Set, const std::string& Name);
// The same for the chosen data set.
std::string DataPath(const std::string& Name);

// Why the data set cannot be shown from the program folder AppFolder (ending
// in "/"): its folder is missing, or none of its seven region files holds a
// station. Empty when it can be shown.
std::string DataSetUnavailable(const std::string& AppFolder, TDataSet Set);

} // namespace aerolune
