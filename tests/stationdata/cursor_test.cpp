#include "errors.h"
#include "fixture.h"
#include "lineio.h"
#include "weather.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace aerolune;

namespace {
void ExpectAt(const TWeather& w, const std::string& station, int region, int recno) {
    EXPECT_EQ(w.Station, station);
    EXPECT_EQ(w.Region, region);
    EXPECT_EQ(w.RecNo, recno);
}

class Cursor : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int r = 1; r <= 7; ++r)
            dir.WriteStations(r, r == 3 ? 1 : 4); // region 3 has one row
    }
    testfx::TempDataDir dir;
    TWeather w;
};
} // namespace

TEST_F(Cursor, LoadStationRows) {
    w.SetRegion(2);
    EXPECT_EQ(w.StationCount(), 4);
    EXPECT_EQ(w.LoadStation(2), 0);
    ExpectAt(w, "R2S2", 2, 2);
    w.LoadStation(4); // the last row reads as 0
    ExpectAt(w, "R2S4", 2, 0);
    w.LoadStation(9);
    ExpectAt(w, "R2S4", 2, 0);
    w.LoadStation(-3);
    ExpectAt(w, "R2S4", 2, 0);
}

TEST_F(Cursor, StartThenStepForwardAndBack) {
    w.SetRegion(1);
    w.LoadStation(0);
    ExpectAt(w, "R1S4", 1, 0);
    w.NextStation();
    ExpectAt(w, "R1S1", 1, 1);
    w.NextStation();
    w.NextStation();
    ExpectAt(w, "R1S3", 1, 3);
    w.NextStation(); // last row: the cursor names the next region already
    ExpectAt(w, "R1S4", 2, 0);
    w.PrevStation(); // the same row again, back on its region
    ExpectAt(w, "R1S4", 1, 0);
    w.NextStation(); // from the last row (0) to row 1 of the same region
    ExpectAt(w, "R1S1", 1, 1);
    w.SetRegion(2);
    w.LoadStation(1);
    w.PrevStation(); // from row 1 to the last row of the same region
    ExpectAt(w, "R2S4", 2, 0);
    w.PrevStation(); // from the last row to the last row of the region before
    ExpectAt(w, "R1S4", 1, 0);
}

TEST_F(Cursor, WrapsBothWaysAndPassesOneRowFiles) {
    w.SetRegion(1);
    w.LoadStation(0);
    w.PrevStation(); // last row of region 1 -> last row of region 7
    ExpectAt(w, "R7S4", 7, 0);
    w.NextStation();
    ExpectAt(w, "R7S1", 7, 1);
    w.LoadStation(3);
    w.NextStation(); // the last row of region 7; the cursor names region 1
    ExpectAt(w, "R7S4", 1, 0);
    w.NextStation();
    ExpectAt(w, "R1S1", 1, 1);

    w.SetRegion(3);
    EXPECT_EQ(w.LoadStation(1), 0);
    ExpectAt(w, "R3S1", 3, 0);
    w.NextStation();
    ExpectAt(w, "R3S1", 4, 0);
    w.NextStation();
    ExpectAt(w, "R4S1", 4, 1);
}

TEST_F(Cursor, BlankLastLineIsTheLastRow) {
    dir.WriteRaw(2,
                 testfx::Row(2, "C2", "A", "1") + "\n" + testfx::Row(2, "C2", "B", "2") + "\n\n");
    w.SetRegion(2);
    EXPECT_EQ(w.StationCount(), 3);
    EXPECT_EQ(w.LoadStation(0), 1);
    EXPECT_EQ(w.Station, "");
    EXPECT_EQ(w.RecNo, 0);
    EXPECT_EQ(w.Region, 2); // the empty row does not move the cursor off its file
    w.NextStation();
    ExpectAt(w, "A", 2, 1);
    // LF-only ends read like CR LF.
    EXPECT_EQ(w.LoadStation(2), 0);
    ExpectAt(w, "B", 2, 2);
}

TEST_F(Cursor, EmptyRegionFilesArePassedOver) {
    dir.WriteRaw(2, "");
    dir.WriteRaw(3, "");
    w.SetRegion(2);
    EXPECT_EQ(w.LoadStation(0), 1); // loading itself is as designed
    EXPECT_EQ(w.RecNo, 0);

    w.SetRegion(1);
    w.LoadStation(0);
    w.NextStation();
    w.NextStation();
    w.NextStation();
    w.NextStation(); // last row of region 1
    ExpectAt(w, "R1S4", 2, 0);
    w.NextStation(); // regions 2 and 3 are empty
    ExpectAt(w, "R4S1", 4, 1);
    w.PrevStation();
    ExpectAt(w, "R4S4", 4, 0);
    w.PrevStation(); // back over the empty regions to region 1
    ExpectAt(w, "R1S4", 1, 0);
}

TEST_F(Cursor, NoRowsAnywhereSaysSo) {
    for (int r = 1; r <= 7; ++r)
        dir.WriteRaw(r, "");
    w.SetRegion(1);
    w.LoadStation(0);
    EXPECT_THROW(w.NextStation(), ENoStationsError);
    EXPECT_GE(w.Region, 1);
    EXPECT_LE(w.Region, 7);
    EXPECT_THROW(w.PrevStation(), ENoStationsError);
    EXPECT_GE(w.Region, 1);
    EXPECT_LE(w.Region, 7);
}

TEST_F(Cursor, MissingFileNamesFileAndCauseAndKeepsRecord) {
    w.SetRegion(1);
    w.LoadStation(2);
    w.SetRegion(9);
    try {
        w.LoadStation(1);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("Data/region9.csv"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
    EXPECT_EQ(w.Station, "R1S2");
}

TEST_F(Cursor, NextAfterSearchOnLastRowReloadsIt) {
    w.SetRegion(2);
    w.LoadStation(3);
    w.RecNo = 4; // as a search leaves it on the last row
    w.NextStation();
    ExpectAt(w, "R2S4", 3, 0);
}

// Lines end at LF, CR LF or the end of the file; a CR elsewhere, a NUL byte
// and a line far longer than the usual all stay in the line.
TEST(LineReader, SplitsAsItAlwaysHas) {
    const std::string longLine(100000, 'x');
    const struct {
        std::string Bytes;
        std::vector<std::string> Lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\rb\r\r\n", {"a\rb\r"}},
        {std::string("n\0l\n", 4), {std::string("n\0l", 3)}},
        {longLine + "\r\n" + longLine, {longLine, longLine}},
    };
    testfx::TempDataDir dir;
    const std::string name = dir.root.string() + "/lines.csv";
    for (const auto& c : cases) {
        std::ofstream(name, std::ios::binary) << c.Bytes;
        TLineReader file(name);
        std::vector<std::string> lines;
        std::string line;
        while (file.ReadLine(line))
            lines.push_back(line);
        EXPECT_EQ(lines, c.Lines) << c.Bytes.size() << " bytes";
        EXPECT_TRUE(file.Eof());
    }
}
