/*
 * Checks how a station record becomes one comma-separated row and is read back, together with the
 * name and CSV helpers around it. Small tables pin the rules for text, time zones and rounding.
 * One test fills a record through the column table, formats it and parses the text again, so
 * writer and reader must agree on column order, decimals and missing marks. The tests share no
 * state.
 */
#include "countries.h"
#include "rowwriter.h"
#include "weather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

using namespace aerolune::design;

TEST(RowWriter, TextsLoseCommasAndStrayBlanks) {
    // A comma turns into a blank and runs of blanks shrink to one, so "a,,b" gives "a b". A comma
    // left in would shift every later column of the row.
    struct {
        std::string in, out;
    } cases[] = {{"Virgin Islands, U.S.", "Virgin Islands U.S."},
                 {"  a,,b \t", "a b"},
                 {"x\r\n", "x"},
                 {",lead", "lead"},
                 {"Köln", "Köln"}};
    for (const auto& c : cases)
        EXPECT_EQ(CleanText(c.in), c.out) << c.in;
    // Dots and underscores become blanks, while a slash stays.
    EXPECT_EQ(StationNameOf("Cruzeiro.do.Sul.Intl.AP"), "Cruzeiro do Sul Intl AP");
    EXPECT_EQ(StationNameOf("ADDIS_ABABA/BOLE"), "ADDIS ABABA/BOLE");
    EXPECT_EQ(StationNameOf("St. Louis, Lambert"), "St Louis Lambert");
}

TEST(RowWriter, TimeZoneCodesAndWholeMetres) {
    struct {
        // Fractions become minutes, 0.75 * 60 = 45, and negative zero must not show a sign.
        double utc;
        const char* code;
    } zones[] = {{0, "UTC"},         {-5, "UTC-5"},      {10, "UTC+10"}, {5.5, "UTC+5:30"},
                 {-9.5, "UTC-9:30"}, {5.75, "UTC+5:45"}, {-0.0, "UTC"}};
    for (const auto& z : zones)
        EXPECT_EQ(TimeZoneCode(z.utc), z.code) << z.utc;
    // Halves go to the even number: 2.5 to 2 but 3.5 to 4.
    EXPECT_EQ(WholeMetres(2.5), 2);
    EXPECT_EQ(WholeMetres(3.5), 4);
    EXPECT_EQ(WholeMetres(-0.4), 0);
    EXPECT_EQ(WholeMetres(336.9), 337);
}

TEST(RowWriter, RowHolds126ValuesThatParseBack) {
    aerolune::TStationRecord r;
    r.Region = 4;
    r.Country = "Virgin Islands, U.S.";
    r.ProvState = "";
    r.Station = "Charlotte Amalie";
    r.WMONumber = "785430";
    r.Latitude = 18.3333;
    r.Longitude = -64.9667;
    r.Elevation = 9;
    r.StdP = 101.21715;
    r.UTC = -4;
    r.TimeZone = "UTC-4";
    r.Period = 1;
    r.ColdMonth = 2;
    r.HotMonth = 8;
    // Every design value: its column number + 0.25.
    for (const auto& c : aerolune::RowColumnTable)
        aerolune::VisitField(r, c.Field, [&c](auto& f) {
            using T = std::remove_reference_t<decltype(f)>;
            if constexpr (!std::is_scalar_v<T> && !std::is_same_v<T, std::string>)
                f[static_cast<std::size_t>(c.Element)] = c.Column + 0.25;
        });
    // These follow the loop because it fills only array fields, and it would overwrite
    // HeatingMCWS.
    r.HotMonthRange = 58.25;
    r.HeatingMCWS[1] = 350;
    r.ExtremeMaxWB = std::numeric_limits<double>::quiet_NaN();
    const std::string row = FormatRow(r);
    EXPECT_EQ(row.rfind("4,Virgin Islands U.S.,,Charlotte Amalie,785430,18.333,-64.967,9,"
                        "101.217,-4.0,UTC-4,1,2,8,14.3,15.3,",
                        0),
              0u)
        << row;
    aerolune::TWeather w;
    ASSERT_EQ(w.ParseRow(row), 0);
    EXPECT_EQ(w.ProvState, "");
    EXPECT_EQ(w.HeatingMCWS[1], 350.0); // whole degrees
    EXPECT_EQ(w.CoolingMCWS[1], 26.0);  // 26.25 to whole degrees
    EXPECT_EQ(w.HotMonthRange, 58.3);
    EXPECT_EQ(w.ExtremeMaxWB, -99.9);   // missing
    // 44.25 is exact in binary, so 44.3 shows that a half rounds up here, not to even.
    EXPECT_EQ(w.DehDPDBHR[1], 44.3);    // column 44
    EXPECT_EQ(w.DailyRange[11], 125.3);

    // The offset from UTC takes a second decimal only where it needs one; a
    // month the builder could not tell is the marker.
    r.UTC = 5.75;
    r.ColdMonth = 0;
    w.ParseRow(FormatRow(r));
    EXPECT_EQ(w.UTC, 5.75);
    EXPECT_EQ(w.ColdMonth, -99);
}

TEST(Countries, DisplayNamesAndCsvFields) {
    // The part after the comma moves to the front, unless a second argument supplies the name.
    // Bonaire shows that not every comma swaps.
    EXPECT_EQ(DisplayNameOf("Virgin Islands, U.S.", ""), "U.S. Virgin Islands");
    EXPECT_EQ(DisplayNameOf("Palestine, State of", ""), "State of Palestine");
    EXPECT_EQ(DisplayNameOf("Korea, Republic of", "South Korea"), "South Korea");
    EXPECT_EQ(DisplayNameOf("Bonaire, Sint Eustatius and Saba", ""),
              "Bonaire Sint Eustatius and Saba");
    EXPECT_EQ(DisplayNameOf("Spain", ""), "Spain");
    EXPECT_EQ(RowNameOf("Virgin Islands, U.S."), "Virgin Islands U.S.");
    // A quoted comma stays inside its field, a doubled quote becomes one and the trailing carriage
    // return is dropped.
    const auto f = SplitCsvLine("VIR,VI,\"Virgin Islands, U.S.\",4,list,\"say \"\"hi\"\"\"\r");
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[2], "Virgin Islands, U.S.");
    EXPECT_EQ(f[5], "say \"hi\"");
}
