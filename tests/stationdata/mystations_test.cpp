// The kept stations: stored in order with their source lines, each row once,
// removed by position, and nothing at all before the first is kept.
#include "fixture.h"
#include "mystations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace aerolune;

TEST(MyStations, KeepInOrderOnceRemoveByPositionAndSurviveANewReader) {
    testfx::TempDataDir dir;
    const std::string folder = (dir.root / "share" / "Aerolune").string() + "/";
    TMyStations kept(folder);
    EXPECT_TRUE(kept.Load().empty()); // no folder yet, no error

    const TKeptStation a{testfx::Row(6, "Denmark", "Isenvad", "060680", 56.1, 9.2),
                         "6,Denmark,Isenvad,060680,a.epw,TMYx,the user's own file,/home/u/a.epw"};
    const TKeptStation b{testfx::Row(4, "United States", "Site", "unknown", 33.5, -112),
                         "4,United States,Site,unknown,b.zip!b.epw,own,the user's own file,/x"};
    EXPECT_TRUE(kept.Add(a));
    EXPECT_TRUE(kept.Add(b));
    EXPECT_FALSE(kept.Add(a)); // the same row is kept once

    const auto list = TMyStations(folder).Load();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Row, a.Row);
    EXPECT_EQ(list[0].SourceLine, a.SourceLine);
    EXPECT_EQ(list[1].Row, b.Row);
    // Region-file format: one row per line, CR LF after each.
    std::ifstream in(kept.RowsFile(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), a.Row + "\r\n" + b.Row + "\r\n");

    kept.Remove(0);
    kept.Remove(5); // no such station: nothing happens
    const auto left = kept.Load();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Row, b.Row);
    EXPECT_EQ(left[0].SourceLine, b.SourceLine);
}
