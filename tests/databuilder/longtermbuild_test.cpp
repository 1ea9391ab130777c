// The long-term build over a small made-up ISD folder: which folder a year
// comes from, the SOURCES.csv columns and the stations left out.
#include "builder.h"
#include "isdlite.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace aerolune::databuild;
namespace fs = std::filesystem;

namespace {

const std::string Fixtures = AEROLUNE_TEST_DATA;

// An hourly year of made-up temperatures with dew points; skipMarch leaves
// March without lines (the year is then incomplete).
void WriteYear(const fs::path& dir, const std::string& id, int year, bool skipMarch) {
    // Missing parents are created too, so the first call also makes the isd folder. Write makes no
    // folders, so SOURCES.csv can only be written after a WriteYear call.
    fs::create_directories(dir);
    const std::string p = (dir / (id + "-" + std::to_string(year) + ".gz")).string();
    gzFile f = gzopen(p.c_str(), "wb");
    // Counting day numbers up to the next 1 January gives leap years their 366 days without a
    // month table: 2016 gets 366 * 24 = 8784 lines.
    for (long d = DaysFromCivil(year, 1, 1); d < DaysFromCivil(year + 1, 1, 1); ++d) {
        int y, m, day;
        CivilFromDays(d, y, m, day);
        if (skipMarch && m == 3) continue;
        for (int h = 0; h < 24; ++h) {
            // Tenths of a degree. The cosine is 1 in January and about -1 in July, so the monthly
            // means are 5 and 25 degrees, and the sine adds up to 4 at hour 6. The test's coldest
            // and hottest months follow from this.
            const int db = static_cast<int>(std::lround(
                10 * (15 - 10 * std::cos((m - 1) * 0.5236) + 4 * std::sin(h * 0.2618))));
            char b[80];
            // The date takes 13 characters, the eight values six each, so a line of 62 with its
            // end fits the buffer. The dew point is 5 degrees below the dry bulb, and -9999 marks
            // a missing value.
            std::snprintf(b, sizeof b, "%04d %02d %02d %02d%6d%6d%6d%6d%6d%6d%6d%6d\n", y, m, day,
                          h, db, db - 50, 10132, 180, 30, -9999, -9999, -9999);
            gzputs(f, b);
        }
    }
    // Closing writes out what zlib still holds; the build could not read the whole year before
    // this.
    gzclose(f);
}

// The stream is a temporary, so the file is flushed and closed when the statement ends.
void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty text, not an error, so a search for expected text
// then fails.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(LongTermBuild, YearsComeFromTheMostTrustedFolderAndShortStationsAreLeftOut) {
    const fs::path dir = fs::temp_directory_path() / "longtermbuild_test";
    // The folder name is fixed, so remains of an interrupted run must go before new years are
    // written.
    fs::remove_all(dir);
    const fs::path isd = dir / "isd";
    // Lite holds 2017-2019; the converted folder holds the same years with
    // March missing (they would be left out if taken) and 2016 complete.
    for (int y : {2017, 2018, 2019})
        WriteYear(isd / "lite", "722590-03927", y, false);
    for (int y : {2016, 2017, 2018, 2019})
        WriteYear(isd / "from-lcd", "722590-03927", y, y != 2016);
    WriteYear(isd / "lite", "723403-13963", 2018, false); // one year only
    Write(isd / "SOURCES.csv",
          "station_id,name,folder,source_repo,source_commit,source_path,licence\n"
          "722590-03927,DFW,lite,owner/a,c1,p1,public domain\n"
          "722590-03927,DFW,from-lcd,owner/b,c2,p2,public domain\n"
          "723403-13963,ADAMS,lite,owner/a,c1,p1,public domain\n");
    Write(dir / "isd-history.csv",
          "\"USAF\",\"WBAN\",\"STATION NAME\",\"CTRY\",\"STATE\",\"ICAO\",\"LAT\",\"LON\","
          "\"ELEV(M)\",\"BEGIN\",\"END\"\n"
          "\"722590\",\"03927\",\"DALLAS/FT WORTH INTL AP\",\"US\",\"TX\",\"KDFW\",\"+32.897\","
          "\"-097.022\",\"+0165.7\",\"19730101\",\"20250527\"\n"
          "\"723403\",\"13963\",\"ADAMS FIELD AIRPORT\",\"US\",\"AR\",\"KLIT\",\"+34.727\","
          "\"-092.239\",\"+0078.9\",\"19730101\",\"20250527\"\n");
    // One square country around both stations: the United States (840).
    Write(dir / "countries.json",
          R"({"type":"Topology","transform":{"scale":[1,1],"translate":[0,0]},)"
          R"("objects":{"countries":{"type":"GeometryCollection","geometries":[)"
          R"({"type":"Polygon","arcs":[[0]],"id":"840","properties":{"name":"USA"}}]}},)"
          R"("arcs":[[[-100,30],[10,0],[0,10],[-10,0],[0,-10]]]})");

    TLongTermOptions o;
    o.IsdDir = isd.string();
    o.HistoryFile = (dir / "isd-history.csv").string();
    o.OutlinesFile = (dir / "countries.json").string();
    o.RegionsDir = Fixtures + "/regions";
    o.GazetteerDir = Fixtures + "/gazetteer";
    o.OutDir = (dir / "out").string();
    o.Jobs = 2;
    std::ostringstream log;
    const int rc = RunLongTermBuild(o, log);
    EXPECT_EQ(rc, 1) << log.str(); // a station left out

    const fs::path lt = dir / "out" / "LongTerm";
    const std::string sources = Read(lt / "SOURCES.csv");
    // The header is cut at the first carriage return, so it must match in full, columns and order.
    EXPECT_EQ(sources.substr(0, sources.find('\r')),
              "region,country,station,wmo,file,source,licence,origin,first_year,last_year,years");
    // 2016 from the converted folder, 2017-2019 from lite: four years.
    EXPECT_NE(sources.find(",722590-03927,NOAA ISD-Lite + NOAA LCD"), std::string::npos) << sources;
    // The two folders hold seven station years between them, but 2017 to 2019 occur in both and
    // count once: 1 + 3 = 4.
    EXPECT_NE(sources.find(",2016,2019,4\r\n"), std::string::npos) << sources;
    // The row shows the history file's values reworked: capitals become title case, TX becomes
    // Texas and 165.7 m becomes 166.
    const std::string row = Read(lt / "region4.csv");
    EXPECT_NE(row.find("4,United States,Texas,Dallas/Ft Worth Intl AP,722590,32.897,-97.022,166,"),
              std::string::npos)
        << row;
    EXPECT_NE(row.find(",4,1,7,"), std::string::npos) << "Period 4, coldest January, hottest July";
    const std::string left = Read(lt / "LEFTOUT.csv");
    EXPECT_NE(left.find("723403-13963,1 usable years of 1; at least 3 needed"), std::string::npos)
        << left;
    // The incomplete 2017 to 2019 copies must not put this station on the list. The check before
    // it has already shown that the file is not empty.
    EXPECT_EQ(left.find("722590-03927"), std::string::npos) << left;
    fs::remove_all(dir);
}
