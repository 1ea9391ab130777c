// The checks made before a request is sent and before a body enters the cache.
#include "isdbody.h"
#include "isdhistory.h"
#include "isdlite.h"
#include "isdserver.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace aerolune::download;
using aerolune::testing::Gzip;
using aerolune::testing::IsdLiteText;

TEST(StationId, OnlyTheFixedFormPasses) {
    for (const char* good : {"725650-03017", "010010-99999", "A00002-63897"})
        EXPECT_TRUE(IsStationId(good)) << good;
    for (const char* bad : {"../../x", "72565-003017", "725650-0301", "725650-030177", "725650_03017",
                            "725650-0301a", "a25650-03017", "7A5650-03017", "725650/03017", "", "725650-03017\n",
                            "725650-03%2F"})
        EXPECT_FALSE(IsStationId(bad)) << bad;
}

TEST(ServerUrl, HttpsAnywherePlainHttpOnlyToThisComputer) {
    struct Case {
        const char* Url;
        bool Ok;
    } cases[] = {
        {"https://www.ncei.noaa.gov/pub/data/noaa/isd-lite", true},
        {"http://127.0.0.1:8080/isd-lite", true},
        {"http://127.8.9.1/isd-lite", true},
        {"http://localhost:1234", true},
        {"http://[::1]:1234/x", true},
        {"http://www.ncei.noaa.gov/pub/data/noaa/isd-lite", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://0x7f.1/", true},      // libcurl's own forms of an address
        {"http://127.0.0.010/", true}, // octal: 127.0.0.8
        {"http://127.0.0.08/", false}, // not octal, so a name to look up
        {"http://128.0.0.1/", false},
        {"ftp://ftp.ncei.noaa.gov/pub", false},
        {"file:///etc", false},
        {"https://user:secret@example.com/", false},
        {"https://example.com/?q=1", false},
        {"not a url", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckServerUrl(c.Url).empty(), c.Ok) << c.Url << ": " << CheckServerUrl(c.Url);
    EXPECT_TRUE(CheckRedirect("http://127.0.0.1:1/a", "http://127.0.0.1:2/b").empty());
    EXPECT_FALSE(CheckRedirect("http://127.0.0.1:1/a", "https://127.0.0.1:2/b").empty());
    EXPECT_FALSE(CheckRedirect("https://example.com/a", "http://127.0.0.1/b").empty());
    EXPECT_FALSE(CheckRedirect("http://127.0.0.1/a", "http://example.com/b").empty());
}

TEST(IsdLiteBody, WholeGzipOfLinesOfTheYearOnly) {
    const std::string text = IsdLiteText(2005, 2);
    const std::string gz = Gzip(text);
    std::string wrongWidth = text;
    wrongWidth.insert(62 * 5, " ");
    std::string badField = text;
    badField[62 * 3 + 20] = 'x';
    struct Case {
        const char* Name;
        std::string Body;
        const char* Reason; // empty: accepted
    } cases[] = {
        {"whole", gz, ""},
        {"two gzip members", gz + Gzip(IsdLiteText(2005, 1)), ""},
        {"no final line end", Gzip(text.substr(0, text.size() - 1)), ""},
        {"plain text", text, "not a gzip file"},
        {"cut short", gz.substr(0, gz.size() - 9), "cut short"},
        {"cut inside the data", gz.substr(0, gz.size() / 2), "cut short"},
        {"something after the end", gz + "<html>", "damaged"},
        {"empty", "", "not a gzip file"},
        {"no lines", Gzip(""), "no lines"},
        {"another year", Gzip(IsdLiteText(2006, 1)), "line 1: year 2006 in a file of 2005"},
        {"a line too long", Gzip(wrongWidth), "line 6: line is 62 characters wide"},
        {"a field not a number", Gzip(badField), "line 4:"},
        {"an HTML page", Gzip("<html><body>Not found</body></html>\n"), "line 1:"},
        {"a blank line", Gzip(text + "\n"), "line 49:"},
    };
    for (const Case& c : cases) {
        const std::string why = CheckIsdLiteBody(c.Body, 2005);
        if (c.Reason[0] == '\0')
            EXPECT_EQ(why, "") << c.Name;
        else
            EXPECT_NE(why.find(c.Reason), std::string::npos) << c.Name << ": " << why;
    }
}

TEST(IsdLiteBody, DateAndFieldsChecked) {
    const std::string good = "2005 01 01 00   -56   -89 10132   270    31     4 -9999 -9999";
    ASSERT_EQ(aerolune::design::CheckIsdLiteLine(good, 2005), "");
    // Each case overwrites the line at a column (from 0).
    const std::pair<std::size_t, const char*> faults[] = {
        {5, "13"}, {5, "00"}, {8, "32"}, {8, "00"}, {11, "24"}, {12, "x"}, {4, "-"},
        {13, "1"}, {18, " "}, {24, "+"}, {60, " "}, {49, "-"},
    };
    for (const auto& [at, text] : faults) {
        std::string bad = good;
        bad.replace(at, std::char_traits<char>::length(text), text);
        EXPECT_NE(aerolune::design::CheckIsdLiteLine(bad, 2005), "") << bad;
    }
}

TEST(IsdLiteBody, ADecompressionBombIsRefused) {
    const std::string line = IsdLiteText(2005, 1).substr(0, 62);
    std::string huge;
    while (huge.size() <= MaxIsdLiteTextBytes)
        huge += line;
    EXPECT_NE(CheckIsdLiteBody(Gzip(huge), 2005).find("more than"), std::string::npos);
}

// NOAA's own files, as published, all pass (skipped without the input data).
TEST(IsdLiteBody, NoaaFilesPass) {
    const std::filesystem::path dir = AEROLUNE_ISD_LITE;
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << dir << " not present";
    int n = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        const std::string name = f.path().filename().string();
        if (name.size() != 20 || !name.ends_with(".gz"))
            continue;
        ASSERT_TRUE(IsStationId(name.substr(0, 12))) << name;
        const int year = std::stoi(name.substr(13, 4));
        EXPECT_EQ(CheckIsdLiteBody(aerolune::testing::ReadFile(f.path()), year), "") << name;
        ++n;
    }
    EXPECT_GT(n, 100);
}

TEST(StationList, HeaderAndStationLinesOnly) {
    const std::string header =
        R"h("USAF","WBAN","STATION NAME","CTRY","STATE","ICAO","LAT","LON","ELEV(M)","BEGIN","END")h";
    const std::string a = R"("725650","03017","DENVER INTL AP","US","CO","KDEN","+39.833","-104.650","+1650.2","19940718","20250102")";
    const std::string b = R"("A00002","63897","X, Y","US","","","+00.000","+000.000","+0.0","20060101","20251231")";
    EXPECT_EQ(CheckStationListBody(header + "\n" + a + "\r\n" + b + "\n"), "");
    EXPECT_EQ(aerolune::design::LatestEndDate(header + "\n" + a + "\n" + b + "\n"), "20251231");
    EXPECT_EQ(aerolune::design::LatestEndDate(header + "\n"), "");
    EXPECT_NE(CheckStationListBody(header + "\n"), "");
    EXPECT_NE(CheckStationListBody("<html>\n" + a + "\n"), "");
    EXPECT_EQ(CheckStationListBody(header + "\n" + a + "\n\"../../x\",\"1\"\n"), "line 3 is not a station of the list");
    EXPECT_NE(CheckStationListBody(header + "\n" + a.substr(0, 40) + "\n"), "");
}
