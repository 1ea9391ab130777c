// Which copy of NOAA's station list is read: the cached one only when it is a
// list and newer than the shipped one; and a station computed from ISD-Lite
// years is described from that list.
#include "inputfile.h"
#include "isdhistory.h"
#include "isdstations.h"
#include "userstation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace aerolune::design;
namespace fs = std::filesystem;

namespace {

const std::string AppDir = AEROLUNE_APP_DATA;
// The header carries no line end, so each case can add "\n" or "\r\n" itself.
const std::string Header =
    R"h("USAF","WBAN","STATION NAME","CTRY","STATE","ICAO","LAT","LON","ELEV(M)","BEGIN","END")h";

// One station row in which only the name and the END date vary. END is the last field, eight
// digits in quotes, and decides which list is newer.
std::string ListLine(const std::string& name, const std::string& end) {
    return R"("725650","03017",")" + name + R"(","US","CO","KDEN","+39.833","-104.650","+1650.2","19940718",")" +
           end + "\"\n";
}

class IsdHistory : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so it needs a writable array and not a
        // string literal.
        char t[] = "/tmp/aerolune-isdhistory-XXXXXX";
        Dir = mkdtemp(t);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure without throwing, so cleaning up cannot
        // fail a test.
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
    // Creates the folders on the way, replaces a file already there and returns the full path for
    // the call under test.
    std::string Write(const std::string& name, const std::string& text) const {
        fs::create_directories((Dir / name).parent_path());
        std::ofstream(Dir / name, std::ios::binary) << text;
        return (Dir / name).string();
    }
    fs::path Dir;
};

} // namespace

TEST_F(IsdHistory, TheCachedListOnlyWhenItIsAListAndNewer) {
    // The END date 20250102 is the mark to beat: a cached list must hold a later one, and an equal
    // date keeps the shipped list.
    const std::string shipped = Write("shipped.csv", Header + "\n" + ListLine("DENVER", "20250102"));
    struct TCase {
        const char* Name;
        std::string Cached; // the cached file's text
        bool Picked;
    } cases[] = {
        {"newer", Header + "\r\n" + ListLine("DENVER", "20250103"), true},
        {"the same date", Header + "\n" + ListLine("DENVER X", "20250102"), false},
        {"older", Header + "\n" + ListLine("DENVER", "20241231"), false},
        {"an HTML page", "<html>20991231</html>\n", false},
        {"the header only", Header + "\n", false},
        {"an END date that is not one", Header + "\n" + ListLine("DENVER", "2099123x"), false},
    };
    for (const TCase& c : cases) {
        // Each case overwrites the same cached file, so the cases differ in its text alone.
        const std::string cached = Write("cache/isd-history.csv", c.Cached);
        EXPECT_EQ(PickIsdHistory(shipped, cached), c.Picked ? cached : shipped) << c.Name;
    }
    // A cached path that does not exist, or an empty one, falls back to the shipped list.
    EXPECT_EQ(PickIsdHistory(shipped, (Dir / "none.csv").string()), shipped);
    EXPECT_EQ(PickIsdHistory(shipped, ""), shipped);
    const std::string cached = Write("cache/isd-history.csv", Header + "\n" + ListLine("DENVER", "20000101"));
    // Without a shipped list even a cached one that ends in 2000 is taken, as there is nothing
    // newer to prefer.
    EXPECT_EQ(PickIsdHistory((Dir / "no-shipped.csv.xz").string(), cached), cached);

    // The shipped list is read compressed; its stations carry their years.
    const std::string latest = LatestEndDate(ReadInputFile(ShippedIsdHistoryFile(AppDir)));
    // Eight characters are a full year, month and day. An empty result would mean that no date was
    // found in the unpacked list.
    ASSERT_EQ(latest.size(), 8u);
    EXPECT_EQ(PickIsdHistory(ShippedIsdHistoryFile(AppDir), cached), ShippedIsdHistoryFile(AppDir));
    const auto list = LoadIsdHistory(ShippedIsdHistoryFile(AppDir));
    // Stations are keyed by USAF and WBAN joined with a hyphen; at() throws if the station is
    // absent.
    const TIsdStationInfo& dfw = list.at("722590-03927");
    EXPECT_EQ(dfw.Begin, 19730101);
    EXPECT_GE(dfw.End, 20250101);
}

TEST_F(IsdHistory, AComputedStationIsDescribedFromTheNewerCachedList) {
    // The shipped list with DFW renamed and a later END date, as a newer list
    // NOAA might publish.
    std::string text = ReadInputFile(ShippedIsdHistoryFile(AppDir));
    const std::string from = R"("722590","03927","DALLAS/FT WORTH INTERNATIONAL AP")";
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), R"("722590","03927","DFW RENAMED IN THE NEWER LIST")");
    const std::size_t end = text.find('\n', at);
    // The line ends with the END digits, a closing quote and the newline. With the newline at end,
    // the quote is at end - 1 and the eight digits run from end - 9 to end - 2.
    text.replace(end - 9, 8, "20991231");
    Write("xdg/aerolune/isd-lite/isd-history.csv", text);
    for (int y : {2017, 2018, 2019}) {
        const std::string name = "722590-03927-" + std::to_string(y) + ".gz";
        fs::create_directories(Dir / "lite");
        fs::copy_file(fs::path(AEROLUNE_ISD_FIXTURES) / name, Dir / "lite" / name);
    }
    const char* old = std::getenv("XDG_CACHE_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards old
    // only tells whether the variable was set at all, which an empty string could not.
    const std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", (Dir / "xdg").c_str(), 1);
    EXPECT_EQ(IsdHistoryFile(AppDir), (Dir / "xdg/aerolune/isd-lite/isd-history.csv").string());
    std::string name;
    // Exceptions are caught here so that the environment is put back before the test ends;
    // otherwise later tests in this process would see the temporary cache.
    try {
        name = ComputeIsdUserStation({(Dir / "lite").string()}, AppDir).Station.Row.Station;
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    if (old)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    // The name exists only in the cached list, so it proves which list was read. Its capitals come
    // out in title case.
    EXPECT_EQ(name, "Dfw Renamed In The Newer List");
}
