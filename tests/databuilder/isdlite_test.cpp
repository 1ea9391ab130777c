/*
 * Writes small ISD-Lite year files into a temporary folder and reads them back with
 * ReadIsdLiteFile, or several at once with ReadIsdLiteStation. Line builds one record, Gz packs
 * text as a proper gzip file and Plain stores bytes as they are for damaged input. The tests
 * separate two levels of fault: a bad line costs that line, a bad file costs the whole year, and
 * both leave an error that names the file.
 */
#include "isdlite.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace aerolune::design;
namespace fs = std::filesystem;

namespace {

// One ISD-Lite line: date, hour, dry bulb and dew point in tenths, wind.
std::string Line(int y, int m, int d, int h, int db, int dp = -9999, int wd = 0, int ws = 0) {
    // A record is 61 characters: 13 for date and hour, then eight fields of six. That leaves room
    // for the terminating zero, and it is the width against which the 60 and 62 character cases
    // are wrong.
    char b[80];
    std::snprintf(b, sizeof b, "%04d %02d %02d %02d%6d%6d%6d%6d%6d%6d%6d%6d", y, m, d, h, db, dp,
                  10132, wd, ws, -9999, -9999, -9999);
    return b;
}

class IsdDir : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder name, so the tests of this fixture do not share
        // files.
        Dir = fs::temp_directory_path() /
              ("isdlite_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }
    // The name matters as much as the text, because the reader takes the station and the year from
    // it.
    std::string Gz(const std::string& name, const std::string& text) {
        const std::string p = (Dir / name).string();
        gzFile f = gzopen(p.c_str(), "wb");
        gzwrite(f, text.data(), static_cast<unsigned>(text.size()));
        // Closing writes the end of the gzip stream; without it the file would count as cut short.
        gzclose(f);
        return p;
    }
    std::string Plain(const std::string& name, const std::string& bytes) {
        const std::string p = (Dir / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    fs::path Dir;
};

} // namespace

TEST_F(IsdDir, ReadsValuesInTenthsAndLeavesMissingOnesMissing) {
    // A year before 1970 too: its hours count below zero.
    const auto y = ReadIsdLiteFile(
        Gz("725650-03017-1969.gz", Line(1969, 12, 31, 22, -56, -9999, 270, 41) + "\n" +
                                       Line(1969, 12, 31, 23, 12, -30) + "\r\n"));
    EXPECT_FALSE(y.Skipped);
    EXPECT_TRUE(y.Errors.empty());
    EXPECT_EQ(y.Station, "725650-03017");
    EXPECT_EQ(y.Year, 1969);
    ASSERT_EQ(y.Hours.size(), 2u);
    // -56 tenths are -5.6 degrees. Wind speed is scaled too, 41 to 4.1, but the direction is in
    // whole degrees and stays 270.
    EXPECT_DOUBLE_EQ(y.Hours[0].DryBulb, -5.6);
    EXPECT_TRUE(std::isnan(y.Hours[0].DewPoint));
    EXPECT_DOUBLE_EQ(y.Hours[0].WindDir, 270);
    EXPECT_DOUBLE_EQ(y.Hours[0].WindSpeed, 4.1);
    EXPECT_EQ(y.Hours[1].Hour, 23);
    EXPECT_DOUBLE_EQ(y.Hours[1].DewPoint, -3.0);
}

TEST_F(IsdDir, EveryBadLineIsSkippedWithAnErrorNamingFileAndLine) {
    // Each case breaks one rule. The "x" at position 20 falls in the dew point field, which covers
    // positions 19 to 24. 29 February fails because 2019 is no leap year, and hour 24 because
    // hours run from 0 to 23. Hour 1 comes after hour 2 and is out of order, while a second hour 2
    // is a duplicate.
    struct {
        std::string line, reason;
    } cases[] = {
        {Line(2019, 1, 1, 5, 10).substr(0, 60), "60 characters wide"},
        {Line(2019, 1, 1, 5, 10) + " ", "62 characters wide"},
        {Line(2019, 1, 1, 5, 10).replace(20, 1, "x"), "not a whole number"},
        {Line(2018, 1, 1, 5, 10), "year 2018 in a file of 2019"},
        {Line(2019, 2, 29, 5, 10), "no such date"},
        {Line(2019, 1, 1, 24, 10), "no such date or hour"},
        {Line(2019, 1, 1, 1, 10), "out of order"},
        {Line(2019, 1, 1, 2, 99), "duplicate hour"},
    };
    for (const auto& c : cases) {
        // Lines 1 and 2 are good (hours 0 and 2), line 3 is the bad one, line 4 good.
        const std::string text = Line(2019, 1, 1, 0, 10) + "\n" + Line(2019, 1, 1, 2, 20) + "\n" +
                                 c.line + "\n" + Line(2019, 1, 1, 6, 30) + "\n";
        const auto y = ReadIsdLiteFile(Gz("725650-03017-2019.gz", text));
        EXPECT_FALSE(y.Skipped) << c.reason;
        ASSERT_EQ(y.Errors.size(), 1u) << c.reason;
        EXPECT_EQ(y.Errors[0].File, "725650-03017-2019.gz");
        EXPECT_EQ(y.Errors[0].Line, 3) << c.reason;
        EXPECT_NE(y.Errors[0].Message().find("725650-03017-2019.gz line 3: "), std::string::npos);
        EXPECT_NE(y.Errors[0].Reason.find(c.reason), std::string::npos) << y.Errors[0].Reason;
        ASSERT_EQ(y.Hours.size(), 3u) << c.reason;
        // Hour 2 was first given as 20 tenths. The duplicate says 99, so 9.9 here would mean that
        // it had replaced the first.
        EXPECT_DOUBLE_EQ(y.Hours[1].DryBulb, 2.0) << "the first of a duplicate is kept";
    }
}

TEST_F(IsdDir, AFileThatIsNotWholeGzipSkipsTheYear) {
    std::string text;
    for (int d = 1; d <= 31; ++d)
        for (int h = 0; h < 24; ++h)
            text += Line(2019, 1, d, h, h * 10 + d) + "\n";
    // This file only supplies packed bytes and is never given to the reader, so its name need not
    // follow the station pattern.
    const std::string whole = Gz("whole.gz", text);
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});

    const auto truncated =
        ReadIsdLiteFile(Plain("725650-03017-2019.gz", bytes.substr(0, bytes.size() / 2)));
    EXPECT_TRUE(truncated.Skipped);
    // The hours unpacked before the break are dropped as well; half a year must not pass for a
    // whole one.
    EXPECT_TRUE(truncated.Hours.empty());
    ASSERT_EQ(truncated.Errors.size(), 1u);
    EXPECT_EQ(truncated.Errors[0].File, "725650-03017-2019.gz");
    EXPECT_GT(truncated.Errors[0].Line, 1); // the line where the data stops
    EXPECT_NE(truncated.Errors[0].Reason.find("year skipped"), std::string::npos);

    const auto plain =
        ReadIsdLiteFile(Plain("725650-03017-2018.gz", Line(2018, 1, 1, 0, 10) + "\n"));
    EXPECT_TRUE(plain.Skipped);
    ASSERT_EQ(plain.Errors.size(), 1u);
    EXPECT_EQ(plain.Errors[0].Message(), "725650-03017-2018.gz: not a gzip file; year skipped");

    const auto missing = ReadIsdLiteFile((Dir / "725650-03017-2017.gz").string());
    EXPECT_TRUE(missing.Skipped);
    EXPECT_EQ(missing.Errors.at(0).Message(),
              "725650-03017-2017.gz: cannot be opened; year skipped");

    // The contents are a sound gzip file. The name alone, without a USAF and WBAN number, is
    // enough to skip it.
    const auto badName = ReadIsdLiteFile(Gz("denver-2019.gz", text));
    EXPECT_TRUE(badName.Skipped);
    EXPECT_EQ(badName.Errors.at(0).File, "denver-2019.gz");
}

TEST_F(IsdDir, AStationIsItsYearsInTimeOrder) {
    const auto b = Gz("725650-03017-2019.gz", Line(2019, 1, 1, 0, 20) + "\n");
    const auto a = Gz("725650-03017-2018.gz", Line(2018, 12, 31, 23, 10) + "\n");
    const auto bad = Plain("725650-03017-2020.gz", "junk");
    // The files are given out of order with a broken one between them. The hours must still run
    // from 2018 to 2019, and the broken year adds its error without stopping the others.
    const auto s = ReadIsdLiteStation({b, bad, a});
    ASSERT_EQ(s.Hours.size(), 2u);
    EXPECT_EQ(s.Hours[0].Year, 2018);
    EXPECT_EQ(s.Hours[1].Year, 2019);
    ASSERT_EQ(s.Errors.size(), 1u);
    EXPECT_EQ(s.Errors[0].File, "725650-03017-2020.gz");
}
