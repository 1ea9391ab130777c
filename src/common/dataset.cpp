#include "dataset.h"

#include <filesystem>
#include <fstream>

namespace aerolune {

namespace {
TDataSet Chosen = TDataSet::dsTypicalYear;

// True when the file holds a line with anything but blanks on it.
bool HoldsRow(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos) return true;
    return false;
}
} // namespace

const char* DataSetFolder(TDataSet Set) {
    return Set == TDataSet::dsLongTerm ? "LongTerm" : "Data";
}

const char* DataSetTitle(TDataSet Set) {
    return Set == TDataSet::dsLongTerm ? "Long term" : "Typical year";
}

const char* DataSetKey(TDataSet Set) {
    return Set == TDataSet::dsLongTerm ? "longterm" : "typical";
}

std::optional<TDataSet> ParseDataSet(std::string_view Key) {
    for (TDataSet s : {TDataSet::dsTypicalYear, TDataSet::dsLongTerm})
        if (Key == DataSetKey(s)) return s;
    return std::nullopt;
}

TDataSet OtherDataSet(TDataSet Set) {
    return Set == TDataSet::dsLongTerm ? TDataSet::dsTypicalYear : TDataSet::dsLongTerm;
}

TDataSet ChosenDataSet() {
    return Chosen;
}

void ChooseDataSet(TDataSet Set) {
    Chosen = Set;
}

std::string DataSetPath(TDataSet Set, const std::string& Name) {
    return std::string(DataSetFolder(Set)) + "/" + Name;
}

std::string DataPath(const std::string& Name) {
    return DataSetPath(Chosen, Name);
}

std::string DataSetUnavailable(const std::string& AppFolder, TDataSet Set) {
    const std::string folder = DataSetFolder(Set);
    std::error_code ec;
    if (!std::filesystem::is_directory(AppFolder + folder, ec))
        return "there is no " + folder + " folder";
    for (int region = 1; region <= 7; ++region)
        if (HoldsRow(AppFolder + DataSetPath(Set, "region" + std::to_string(region) + ".csv")))
            return {};
    return "the " + folder + " folder holds no stations";
}

} // namespace aerolune
