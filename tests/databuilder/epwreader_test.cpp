/*
 * Feeds small EPW texts built in memory to ParseEpw and checks the location, the hours, the count
 * of years and the wording of each refusal. The texts come from the synth helpers, and a test cuts
 * or alters them where it needs a fault. The last test goes one step earlier: ReadInputFile
 * unpacks a real xz fixture, its text then goes through ParseEpw, and damaged copies in a
 * temporary folder must be refused.
 */
#include "epwreader.h"
#include "inputfile.h"
#include "synthetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace aerolune::design;

namespace {

// Turns a refusal into text that can be compared. Only EInputError is caught, so any other
// exception leaves the helper and fails the test that called it.
std::string ErrorOf(const std::string& text) {
    try {
        ParseEpw(text);
    } catch (const EInputError& e) {
        return e.what();
    }
    // An accepted text gives an empty string. Each expected message below is non-empty, so a
    // wrongly accepted file cannot match one.
    return "";
}

} // namespace

TEST(EpwReader, ReadsLocationAndHoursWithEitherLineEnd) {
    // The values of an hour are year, month, day, hour, dry bulb, dew point, wind direction and
    // wind speed, as the checks below read them back.
    const std::vector<synth::Hour> hours = {{1995, 1, 1, 1, -3.5, -6.25, 350, 4.5},
                                            {1995, 1, 1, 2, -4.0, -7.0, 10, 0.0}};
    // The same hours are parsed with both line ends; a carriage return left on the last field of a
    // line would show here.
    for (const std::string eol : {"\r\n", "\n"}) {
        const TEpwData d = ParseEpw(synth::Epw(hours, eol));
        // The location values come from the header that synth::Epw writes, not from the hours
        // above. The dot and the underscore in the city name must come through unchanged.
        EXPECT_EQ(d.Location.City, "Test.Town_North");
        EXPECT_EQ(d.Location.State, "-");
        EXPECT_EQ(d.Location.Country, "ETH");
        EXPECT_EQ(d.Location.WMO, "123450");
        EXPECT_DOUBLE_EQ(d.Location.Latitude, 10.5);
        EXPECT_DOUBLE_EQ(d.Location.Longitude, -20.25);
        EXPECT_DOUBLE_EQ(d.Location.TimeZone, 3.0);
        EXPECT_DOUBLE_EQ(d.Location.Elevation, 100.0);
        // This one is an ASSERT because the lines below index into Hours, which must not happen on
        // a shorter vector.
        ASSERT_EQ(d.Hours.size(), 2u);
        EXPECT_DOUBLE_EQ(d.Hours[0].DryBulb, -3.5);
        EXPECT_DOUBLE_EQ(d.Hours[0].DewPoint, -6.25);
        EXPECT_DOUBLE_EQ(d.Hours[0].WindDir, 350);
        EXPECT_DOUBLE_EQ(d.Hours[0].WindSpeed, 4.5);
        EXPECT_EQ(d.Hours[1].Hour, 2);
        EXPECT_EQ(d.Years, 1);
    }
    // Longitudes written in E notation, as some files give them.
    std::string e = synth::Epw(hours, "\n");
    // The 6 is the length of "-20.25". If the header no longer held that text, find would give
    // npos and replace would throw instead of testing the wrong thing. 5.5E-02 is 0.055.
    e.replace(e.find("-20.25"), 6, "5.50000E-02");
    EXPECT_DOUBLE_EQ(ParseEpw(e).Location.Longitude, 0.055);
}

TEST(EpwReader, MissingValueCodesBecomeNaNOtherValuesAreKeptForTheScreening) {
    // The first hour holds nothing but missing-value codes: 99.9 for both temperatures and 999 for
    // both wind values. The second holds odd readings that are not codes, so the parser must hand
    // them on unchanged.
    const TEpwData d = ParseEpw(
        synth::Epw({{1995, 1, 1, 1, 99.9, 99.9, 999, 999}, {1995, 1, 1, 2, 75.0, 2.0, 361, 43.7}}));
    EXPECT_TRUE(std::isnan(d.Hours[0].DryBulb));
    EXPECT_TRUE(std::isnan(d.Hours[0].DewPoint));
    EXPECT_TRUE(std::isnan(d.Hours[0].WindDir));
    EXPECT_TRUE(std::isnan(d.Hours[0].WindSpeed));
    // No fixed cap: a summit's 43.7 m/s is read as it is.
    EXPECT_DOUBLE_EQ(d.Hours[1].DryBulb, 75.0);
    // 361 is past a full circle but is not the code 999, so it stays a number here.
    EXPECT_DOUBLE_EQ(d.Hours[1].WindDir, 361);
    EXPECT_DOUBLE_EQ(d.Hours[1].WindSpeed, 43.7);
}

TEST(EpwReader, YearsCountTheStepsBackInTheCalendar) {
    // A typical year mixes calendar years but runs forward once.
    std::vector<synth::Hour> typical = synth::Day(1995, 1, 31, 0.0);
    // The calendar year jumps from 1995 to 2003 and then falls to 1988, while month and day only
    // move forward. Years must therefore follow the date within the year and ignore the year
    // column.
    synth::Append(typical, synth::Day(2003, 2, 1, 0.0));
    synth::Append(typical, synth::Day(1988, 12, 31, 0.0));
    const TEpwData t = ParseEpw(synth::Epw(typical));
    EXPECT_EQ(t.Years, 1);
    // Year is an index counted from 0, not a calendar year, so the last hour of a single year has
    // 0.
    EXPECT_EQ(t.Hours.back().Year, 0);

    std::vector<synth::Hour> three;
    // Three copies of 1 January follow each other, so month and day never change. The only step
    // back is from hour 24 to hour 1, which means the hour has to take part in the comparison.
    for (int y = 2001; y <= 2003; ++y)
        synth::Append(three, synth::Day(y, 1, 1, 0.0));
    const TEpwData d = ParseEpw(synth::Epw(three));
    EXPECT_EQ(d.Years, 3);
    EXPECT_EQ(d.Hours[23].Year, 0); // hour 24 still in the first year
    EXPECT_EQ(d.Hours[24].Year, 1);
    EXPECT_EQ(d.Hours.back().Year, 2);
}

TEST(EpwReader, BadFilesNameTheLineAndTheReason) {
    const std::string good = synth::Epw({{1995, 1, 1, 1, 1.0}});
    // The position cases lie just outside 90 degrees of latitude and 180 of longitude, on both
    // signs. The cases that append a line from a second synthetic text use the offset of "1995"
    // found in the good one, so both headers must have the same length.
    struct {
        std::string text, error;
    } cases[] = {
        {"", "empty file"},
        {"hello\r\n", "line 1: not an EPW file"},
        {"LOCATION,a,b,c\r\n", "line 1: LOCATION has 4 fields"},
        {"LOCATION,a,-,ETH,x,1,90.01,0,0,0\r\n", "line 1: position out of range"},
        {"LOCATION,a,-,ETH,x,1,-90.5,0,0,0\r\n", "line 1: position out of range"},
        {"LOCATION,a,-,ETH,x,1,0,180.5,0,0\r\n", "line 1: position out of range"},
        {"LOCATION,a,-,ETH,x,1,0,-181,0,0\r\n", "line 1: position out of range"},
        {"LOCATION,a,-,ETH,x,1,0,7.11000E-02x,0,0\r\n", "line 1: longitude \"7.11000E-02x\" is not a number"},
        {good.substr(0, good.find("DATA PERIODS")), "no DATA PERIODS line"},
        {good.substr(0, good.find("1995")), "no hourly data"},
        {good + "1995,1,1,2,60,x,1.0\r\n", "line 10: 7 fields, expected 35"},
        {good + synth::Epw({{1995, 13, 1, 1, 1.0}}).substr(good.find("1995")),
         "line 10: bad month \"13\""},
        {good + synth::Epw({{1995, 1, 1, 25, 1.0}}).substr(good.find("1995")),
         "line 10: bad hour \"25\""},
    };
    // Calling rfind with position 0 matches only at the start of the message, so a message may go
    // on after the expected text.
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.text).rfind(c.error, 0), 0u) << ErrorOf(c.text);
}

// The real file shows that unpacking and parsing fit together: 8760 hours are 365 days of 24.
TEST(InputFile, ReadsXzAndReportsDamage) {
    const std::string fixture =
        std::string(AEROLUNE_TEST_DATA) + "/epw/ETH_Addis.Ababa-Bole.634500_SWERA.epw.xz";
    const std::string text = ReadInputFile(fixture);
    EXPECT_EQ(text.rfind("LOCATION,ADDIS_ABABA/BOLE,", 0), 0u);
    EXPECT_EQ(ParseEpw(text).Hours.size(), 8760u);

    // The same file cut short, and a file that is not xz at all.
    const auto dir = std::filesystem::temp_directory_path() / "aerolune-xz-test";
    std::filesystem::create_directories(dir);
    // The fixture is read as raw bytes, without unpacking, so that the cut below falls inside the
    // compressed stream.
    std::ifstream in(fixture, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read back.
    std::ofstream((dir / "cut.epw.xz").string(), std::ios::binary) << bytes.substr(0, 5000);
    std::ofstream((dir / "plain.epw.xz").string(), std::ios::binary)
        << "LOCATION,plain text and not xz\n";
    auto error = [](const std::filesystem::path& p) -> std::string {
        try {
            ReadInputFile(p.string());
        } catch (const EInputError& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(error(dir / "cut.epw.xz"), "compressed data are truncated");
    EXPECT_EQ(error(dir / "plain.epw.xz"), "not in xz format");
    // Only the start is compared here, as more text may follow the colon.
    EXPECT_EQ(error(dir / "absent.epw").rfind("cannot open: ", 0), 0u);
    std::filesystem::remove_all(dir);
}
