// Reading one station from a table file of the ASHRAE Weather Data Viewer 3.0:
// line 1 the marker "WDV 3.0", line 2 the annual design conditions, line 3
// ignored, line 4 the monthly values, both data lines separated by tabs.

#include "textsplit.h"
#include "weather.h"

#include <algorithm>

namespace aerolune {

namespace {

// Where groups of values start in the file's lines (0-based columns): on the
// annual line, the cooling dry bulbs and the enthalpies; on the monthly line,
// the dry bulbs, the wet bulbs and the daily ranges.
constexpr int CoolingFileColumn = 34;
constexpr int EnthalpyFileColumn = 66;
constexpr int MonthlyDBWBFileColumn = 6;
constexpr int MonthlyWBDBFileColumn = 36;
constexpr int DailyRangeFileColumn = 65;

// The next line of the file, empty once the file has ended. A CR that is not
// part of a line end is dropped.
std::string NextLine(TLineReader& file) {
    std::string line;
    file.ReadLine(line);
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    return line;
}

} // namespace

int TWeather::ImportWDV(const std::string& FileName) {
    TLineReader file(FileName);
    if (!SameTextAscii(NextLine(file), "WDV 3.0")) return 2;

    // Annual design conditions: the station to the extreme dry bulbs in the
    // columns of a region-file row, the cooling to extreme wet-bulb values
    // from file column 34, the enthalpies from 66.
    SplitRow(NextLine(file), '\t', Items);
    ItemIndex = 0;
    const int cursorRegion = Region;
    ReadFields(TRecordField::Region, TRecordField::ExtremeDB);
    // A region column that names no region must not strand the cursor.
    KeepCursorRegion(cursorRegion);
    Longitude = -Longitude; // the file gives longitudes with the opposite sign
    ItemIndex = CoolingFileColumn;
    ReadFields(TRecordField::CoolingDBWB, TRecordField::ExtremeMaxWB);
    ItemIndex = EnthalpyFileColumn;
    ReadFields(TRecordField::EnthalpyDB, TRecordField::EnthalpyDB);

    // Monthly values.
    NextLine(file);
    SplitRow(NextLine(file), '\t', Items);
    ItemIndex = MonthlyDBWBFileColumn;
    ReadFields(TRecordField::MonthlyDBWB, TRecordField::MonthlyDBWB);
    ItemIndex = MonthlyWBDBFileColumn;
    ReadFields(TRecordField::MonthlyWBDB, TRecordField::MonthlyWBDB);
    ItemIndex = DailyRangeFileColumn;
    ReadFields(TRecordField::DailyRange, TRecordField::DailyRange);
    return 0;
}

} // namespace aerolune
