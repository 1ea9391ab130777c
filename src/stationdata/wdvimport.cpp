// Reading one station from a table file of the ASHRAE Weather Data Viewer 3.0:
// line 1 the marker "WDV 3.0", line 2 the annual design conditions, line 3
// ignored, line 4 the monthly values, both data lines separated by tabs.

#include "textsplit.h"
#include "weather.h"

#include <algorithm>

namespace aerolune {

namespace {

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

    // Annual design conditions: columns 0 to 30 as in a region-file row, the
    // cooling to extreme wet-bulb values from column 34, enthalpies from 66.
    SplitRow(NextLine(file), '\t', Items);
    ItemIndex = 0;
    const int cursorRegion = Region;
    ReadStationAndHeating();
    // A region column that names no region must not strand the cursor.
    KeepCursorRegion(cursorRegion);
    Longitude = -Longitude; // the file gives longitudes with the opposite sign
    ItemIndex = 34;
    ReadCoolingAndHumidity();
    ItemIndex = 66;
    ReadReals(EnthalpyDB);

    // Monthly values.
    NextLine(file);
    SplitRow(NextLine(file), '\t', Items);
    ItemIndex = 6;
    ReadReals(MonthlyDBWB);
    ItemIndex = 36;
    ReadReals(MonthlyWBDB);
    ItemIndex = 65;
    ReadReals(DailyRange);
    return 0;
}

} // namespace aerolune
