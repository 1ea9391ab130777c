// A user's ISD-Lite years made into a station: the same row as the long-term
// build of those years, and every fault of the given files refused with a
// reason that names them.
#include "builder.h"
#include "rowwriter.h"
#include "userstation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace aerolune::design;
namespace fs = std::filesystem;

namespace {

const std::string IsdFixtures = AEROLUNE_ISD_FIXTURES;
const std::string Fixtures = AEROLUNE_TEST_DATA;
const std::string AppDir = AEROLUNE_APP_DATA; // the data/ folder as it ships

// Owns a fresh folder for the length of a test. The destructor also runs when an ASSERT returns
// early or an exception passes through.
class TempDir {
  public:
    TempDir() {
        char t[] = "/tmp/aerolune-isduser-XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// comparison of rows.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Copies a fixture, under another name if one is given. The contents stay as they are, so a
// renamed copy still holds the records of its original station and year.
fs::path Copy(const std::string& name, const fs::path& dir, const std::string& as = {}) {
    fs::create_directories(dir);
    const fs::path to = dir / (as.empty() ? name : as);
    fs::copy_file(fs::path(IsdFixtures) / name, to, fs::copy_options::overwrite_existing);
    return to;
}

} // namespace

TEST(IsdUserStation, ThreeYearsGiveTheRowOfTheLongTermBuild) {
    TempDir dir;
    const fs::path isd = dir.path / "isd";
    for (int y : {2017, 2018, 2019})
        Copy("722590-03927-" + std::to_string(y) + ".gz", isd / "lite");
    // The long-term build finds the station through this table: its folder column, "lite", is
    // relative to the folder that holds the table.
    std::ofstream(isd / "SOURCES.csv")
        << "station_id,name,folder,source_repo,source_commit,source_path,licence\n"
           "722590-03927,DFW,lite,owner/a,c1,p1,public domain\n";
    // The builder takes the offset of a zone-split country from the nearest
    // typical-year file's LOCATION line (the only line it reads); the viewer
    // from the shipped row of that file.
    fs::create_directories(dir.path / "epw");
    std::ofstream(dir.path / "epw" / "USA_TX_Fort.Worth-Meacham.AP.722596_TMY3.epw")
        << "LOCATION,Fort Worth Meacham,TX,USA,TMY3,722596,32.82,-97.37,-6.0,209.0\n";
    // Both paths must see the same inputs for their rows to be equal: the same year files, and the
    // station list and country outlines from the shipped data folder.
    aerolune::databuild::TLongTermOptions o;
    o.IsdDir = isd.string();
    o.HistoryFile = AppDir + "/ISD/isd-history.csv.xz";
    o.OutlinesFile = AppDir + "/ISD/countries-50m.json.xz";
    o.RegionsDir = Fixtures + "/regions";
    o.GazetteerDir = Fixtures + "/gazetteer";
    o.EpwDir = (dir.path / "epw").string();
    o.OutDir = (dir.path / "out").string();
    o.Jobs = 1;
    std::ostringstream log;
    // The build has to succeed before its output is read; on failure its log is shown.
    ASSERT_EQ(aerolune::databuild::RunLongTermBuild(o, log), 0) << log.str();
    std::string built = Read(dir.path / "out" / "LongTerm" / "region4.csv");
    // Only the first line is kept, without its line end, because FormatRow is compared with a bare
    // row.
    built = built.substr(0, built.find_first_of("\r\n"));

    // The folder, and the files one by one, give that row.
    std::vector<int> steps;
    // The callback receives the progress in percent and returns true to go on. The test below
    // returns false from 20 percent and expects EStopped.
    const TUserStation u =
        ComputeIsdUserStation({(isd / "lite").string()}, AppDir, [&](int percent, const auto&) {
            steps.push_back(percent);
            return true;
        });
    EXPECT_EQ(FormatRow(ShownRow(u)), built);
    EXPECT_EQ(u.Years, 3);
    EXPECT_EQ(CalendarYears(u), "2017 to 2019");
    EXPECT_EQ(u.IsdFiles.size(), 3u);
    EXPECT_EQ(u.Station.FileName, "722590-03927-2017.gz to 722590-03927-2019.gz");
    EXPECT_TRUE(u.CountryKnown && u.WmoKnown);
    // Progress may repeat a value but must never go back, and it has to finish at 100.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.back(), 100);

    // The files are listed as 2019, 2017, 2018. The same row must result, so the order in which a
    // user picks them has no influence.
    const TUserStation files = ComputeIsdUserStation(
        {(isd / "lite" / "722590-03927-2019.gz").string(),
         (isd / "lite" / "722590-03927-2017.gz").string(),
         (isd / "lite" / "722590-03927-2018.gz").string()},
        AppDir);
    EXPECT_EQ(FormatRow(ShownRow(files)), built);

    // Stopped between two years.
    EXPECT_THROW(ComputeIsdUserStation({(isd / "lite").string()}, AppDir,
                                       [](int percent, const auto&) { return percent < 20; }),
                 EStopped);
}

TEST(IsdUserStation, BadInputIsRefusedWithItsReason) {
    TempDir dir;
    const fs::path a = dir.path / "a", b = dir.path / "b", empty = dir.path / "empty";
    Copy("722590-03927-2018.gz", a);
    Copy("722590-03927-2019.gz", a);
    // The records themselves carry no station number, so a new file name is enough to make a
    // second station, a second file of 2019 or a station that the list does not know.
    Copy("722590-03927-2018.gz", b, "723403-13963-2018.gz");
    Copy("722590-03927-2018.gz", b, "722590-03927-2019.gz");
    Copy("722590-03927-2018.gz", b, "999999-99999-2018.gz");
    fs::create_directories(empty);
    // This file serves two cases. Named directly it is refused by name; as the only content of a
    // folder it is passed over, and the folder then counts as having no year files.
    std::ofstream(empty / "notes.txt") << "not a year file";
    const std::string a18 = (a / "722590-03927-2018.gz").string();
    struct TCase {
        std::vector<std::string> paths;
        std::string reason; // a part of the message
    };
    // Folders and single files may be mixed in one call. In the second case folder a brings 2018
    // and 2019, and the file from b is then another 2019. In the last case both years of a are
    // usable, but two are fewer than the three needed.
    const TCase cases[] = {
        {{a18, (b / "723403-13963-2018.gz").string()},
         "two stations, 722590-03927 (722590-03927-2018.gz) and 723403-13963 "
         "(723403-13963-2018.gz)"},
        {{a.string(), (b / "722590-03927-2019.gz").string()}, "two files of the year 2019"},
        {{(empty / "notes.txt").string()}, "notes.txt is not an ISD-Lite year file"},
        {{empty.string()}, "no ISD-Lite year files (USAF-WBAN-YEAR.gz) in the folder"},
        {{(dir.path / "gone-2018.gz").string()}, "cannot read"},
        {{(b / "999999-99999-2018.gz").string()}, "station 999999-99999: not in NOAA's station list"},
        {{a.string()}, "2 usable years of 2; at least 3 needed"},
    };
    for (const auto& c : cases) {
        try {
            ComputeIsdUserStation(c.paths, AppDir);
            // ADD_FAILURE records the fault without leaving the loop, so the remaining cases still
            // run.
            ADD_FAILURE() << "accepted: " << c.paths.front();
        } catch (const EInputError& e) {
            // The reason may stand anywhere in the message.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << e.what() << "\nexpected: " << c.reason;
        }
    }
}
