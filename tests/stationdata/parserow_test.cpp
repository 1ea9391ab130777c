#include "fixture.h"
#include "weather.h"

#include <gtest/gtest.h>

using namespace aerolune;
using V = std::vector<std::string>;

namespace {
std::vector<std::string> Cols(const std::string& row) {
    std::vector<std::string> p;
    SplitRow(row, ',', p);
    return p;
}
std::string Join(const std::vector<std::string>& cols) {
    std::string s;
    for (std::size_t i = 0; i < cols.size(); ++i)
        s += (i ? "," : "") + cols[i];
    return s;
}
} // namespace

TEST(ParseRow, FullRowFillsEveryFieldInColumnOrder) {
    TWeather w;
    w.SetRegion(5);
    const std::string row = testfx::Row(3, "Chile", "Punta", "855430", -53.0, -70.85);
    ASSERT_EQ(w.ParseRow(row), 0);
    EXPECT_EQ(w.Region, 3); // taken from the row, whatever the cursor had
    EXPECT_EQ(w.Country, "Chile");
    EXPECT_EQ(w.ProvState, "Prov Punta");
    EXPECT_EQ(w.Station, "Punta");
    EXPECT_EQ(w.WMONumber, "855430");
    EXPECT_DOUBLE_EQ(w.Latitude, -53.0);
    EXPECT_DOUBLE_EQ(w.Longitude, -70.85);
    EXPECT_EQ(w.Elevation, 70);
    EXPECT_DOUBLE_EQ(w.StdP, 0.08);
    EXPECT_DOUBLE_EQ(w.UTC, 0.09);
    EXPECT_EQ(w.TimeZone, "TZ");
    EXPECT_EQ(w.Period, 110);
    EXPECT_EQ(w.ColdMonth, 1);
    EXPECT_EQ(w.HotMonth, 7);
    // The first and last column of every group.
    const std::pair<double, int> probes[] = {
        {w.HeatingDB[0], 14},    {w.HeatingDB[1], 15},     {w.ExtremeWS[0], 16},
        {w.ExtremeWS[2], 18},    {w.ColdMonthWS[0], 19},   {w.ColdMonthWS[3], 22},
        {w.HeatingMCWS[0], 23},  {w.CoolingMCWS[1], 26},   {w.ExtremeDB[0], 27},
        {w.ExtremeDB[1], 28},    {w.ExtremeDB[3], 30},     {w.CoolingDBWB[0], 31},
        {w.CoolingDBWB[5], 36},  {w.EvapWBDB[0], 37},      {w.DehDPDBHR[0], 43},
        {w.DehDPDBHR[8], 51},    {w.HumidDPDBHR[0], 52},   {w.HumidDPDBHR[5], 57},
        {w.HotMonthRange, 58},   {w.ExtremeMaxWB, 59},     {w.EnthalpyDB[0], 60},
        {w.EnthalpyDB[5], 65},   {w.MonthlyDBWB[0], 66},   {w.MonthlyDBWB[23], 89},
        {w.MonthlyWBDB[0], 90},  {w.MonthlyWBDB[23], 113}, {w.DailyRange[0], 114},
        {w.DailyRange[11], 125},
    };
    for (const auto& [value, col] : probes)
        EXPECT_DOUBLE_EQ(value, col / 100.0) << "column " << col;
    EXPECT_DOUBLE_EQ(w.MonthDB(0), w.MonthlyDBWB[0]);
    EXPECT_DOUBLE_EQ(w.MonthWB(11), w.MonthlyDBWB[23]);
}

TEST(ParseRow, UnconvertibleValuesStoreMarkers) {
    TWeather w;
    auto cols = Cols(testfx::Row(1, "A", "B", "1"));
    cols[59] = "n/a";
    cols[7] = "12.5";
    cols[5] = "inf";
    EXPECT_EQ(w.ParseRow(Join(cols)), 0);
    EXPECT_DOUBLE_EQ(w.ExtremeMaxWB, MissingReal);
    EXPECT_EQ(w.Elevation, MissingInt);
    EXPECT_DOUBLE_EQ(w.Latitude, MissingReal);
}

TEST(ParseRow, ShortLongAndEmptyRows) {
    TWeather w;
    auto cols = Cols(testfx::Row(1, "A", "B", "1"));
    cols.pop_back();
    EXPECT_EQ(w.ParseRow(Join(cols)), 1);
    EXPECT_DOUBLE_EQ(w.DailyRange[11], MissingReal);
    EXPECT_DOUBLE_EQ(w.DailyRange[10], 1.24);

    cols = Cols(testfx::Row(1, "A", "B", "1"));
    cols.push_back("999");
    EXPECT_EQ(w.ParseRow(Join(cols)), 1);
    EXPECT_DOUBLE_EQ(w.DailyRange[11], 1.25);

    EXPECT_EQ(w.ParseRow(""), 1);
    EXPECT_EQ(w.Country, "");
    EXPECT_EQ(w.Station, "");
    EXPECT_EQ(w.TimeZone, "");
    EXPECT_EQ(w.Region, MissingInt);
    EXPECT_EQ(w.HotMonth, MissingInt);
    EXPECT_DOUBLE_EQ(w.Latitude, MissingReal);
    EXPECT_DOUBLE_EQ(w.DailyRange[11], MissingReal);
}

TEST(SplitRow, Cases) {
    const std::pair<const char*, V> cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b"}},
        {",a", {"", "a"}},
        {"  a, b  ", {"a", " b"}},
        {"", {}},
        {"\t\r\n", {}},
    };
    for (const auto& [text, want] : cases) {
        V got{"stale"};
        SplitRow(text, ',', got);
        EXPECT_EQ(got, want) << '"' << text << '"';
    }
}

TEST(GetField, Cases) {
    struct Case {
        const char* line;
        int col;
        const char* want;
    };
    const Case cases[] = {
        {" a , b", 0, "a "}, {" a , b", 1, "b"}, {"a,,c", 1, ""}, {"a,b", 5, ""},
        {"a,b,", 2, ""},     {"a,,c", 2, "c"},   {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetField(c.col, ',', c.line), c.want) << c.line << " col " << c.col;
}

TEST(Words, HemispheresAndMonthNames) {
    TWeather w;
    w.Latitude = 0.0;
    w.Longitude = 0.0;
    EXPECT_EQ(w.LatitudeWord(), "North");
    EXPECT_EQ(w.LongitudeWord(), "East");
    w.Latitude = -0.1;
    w.Longitude = -0.1;
    EXPECT_EQ(w.LatitudeWord(), "South");
    EXPECT_EQ(w.LongitudeWord(), "West");
    EXPECT_STREQ(MonthNames[1], "January");
    EXPECT_STREQ(MonthNames[12], "December");
}
