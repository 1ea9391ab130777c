// Rebuilds three stations from copies of their inputs and compares with the
// shipped data set byte for byte; what a station and the command line refuse.
#include "builder.h"
#include "inputfile.h"
#include "synthetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace aerolune::databuild;
namespace fs = std::filesystem;

namespace {

const std::string Fixtures = AEROLUNE_TEST_DATA;
const std::string Shipped = AEROLUNE_SHIPPED_DATA;

// A missing file reads as an empty text, so comparing with "" does not prove that a file exists.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    // The subtracted comparison is 1 when the line ends in a carriage return and 0 otherwise, so
    // "a\r\n" gives "a". The test for an empty line comes first because back() must not be called
    // on one. A final line end adds no empty entry.
    while (std::getline(in, l))
        out.push_back(l.substr(0, l.size() - (!l.empty() && l.back() == '\r')));
    return out;
}

// Owns a folder of its own for one test. The destructor also runs when a failed ASSERT leaves the
// test early, so nothing stays behind.
class TempDir {
  public:
    TempDir() {
        // mkdtemp writes the unique name over the six X characters, so it needs a writable array
        // rather than a string literal.
        char t[] = "/tmp/aerolune-databuild-XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() {
        // With an error code remove_all reports failure there instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Every run starts from the same inputs and differs in output folder and thread count; a test
// changes single fields afterwards.
TBuildOptions FixtureOptions(const fs::path& out, unsigned jobs = 2) {
    TBuildOptions o;
    o.EpwDir = Fixtures + "/epw";
    o.RegionsDir = Fixtures + "/regions";
    o.GazetteerDir = Fixtures + "/gazetteer";
    o.OutDir = out.string();
    o.Jobs = jobs;
    return o;
}

} // namespace

TEST(Rebuild, ThreeStationsMatchTheShippedRowsByteForByte) {
    TempDir out;
    std::ostringstream log;
    // ASSERT, since comparing files means nothing after a failed build.
    ASSERT_EQ(RunBuild(FixtureOptions(out.path), log), 0) << log.str();

    // The rows of all seven shipped files go into one list, so a rebuilt row is looked up by its
    // whole text, not by its position.
    std::vector<std::string> shipped;
    for (int r = 1; r <= 7; ++r)
        for (const auto& l : LinesOf(ReadAll(Shipped + "/region" + std::to_string(r) + ".csv")))
            shipped.push_back(l);
    int rebuilt = 0;
    for (int r = 1; r <= 7; ++r) {
        const std::string text =
            ReadAll(out.path / "Data" / ("region" + std::to_string(r) + ".csv"));
        // The empty case must be tested first: size() - 2 would wrap round and substr would throw.
        // Line ends are checked here because LinesOf drops them from both sides of the later
        // comparison.
        ASSERT_TRUE(text.empty() || text.substr(text.size() - 2) == "\r\n");
        for (const auto& row : LinesOf(text)) {
            ++rebuilt;
            EXPECT_NE(std::find(shipped.begin(), shipped.end(), row), shipped.end())
                << "not shipped as rebuilt: " << row;
        }
    }
    // Without this count the loops above would also pass when no row was written at all.
    EXPECT_EQ(rebuilt, 3);
    // Existence is checked separately because ReadAll returns the same empty text for a missing
    // file and an empty one.
    EXPECT_TRUE(fs::exists(out.path / "Data" / "region7.csv"));
    EXPECT_EQ(ReadAll(out.path / "Data" / "region7.csv"), "");

    // The place lists of the two countries whose places were copied.
    for (const char* code : {"DK", "ET"})
        EXPECT_EQ(ReadAll(out.path / "Data" / "Places" / (std::string(code) + ".csv")),
                  ReadAll(Shipped + "/Places/" + code + ".csv"))
            << code;
    EXPECT_EQ(ReadAll(out.path / "Data" / "regions.ini"), ReadAll(Shipped + "/regions.ini"));
    // The viewer's country and division tables come from the same inputs.
    for (const char* table : {"countries.csv", "divisions.csv"})
        EXPECT_EQ(ReadAll(out.path / "Data" / table), ReadAll(Shipped + "/" + table)) << table;
    // Only the two countries with a place list appear here, while countries.ini below also names
    // the United States.
    EXPECT_EQ(ReadAll(out.path / "Data" / "Places" / "country_iso_codes.ini"),
              "[codes]\r\nDK=Denmark\r\nET=Ethiopia\r\n");
    EXPECT_EQ(ReadAll(out.path / "Data" / "countries.ini"),
              "[country]\r\nDenmark=Denmark\r\nEthiopia=Ethiopia\r\nUnited States=United "
              "States\r\n");
}

// One thread against three: the order in which stations finish must not show in any file.
TEST(Rebuild, SameInputsGiveIdenticalFilesWhateverTheThreads) {
    TempDir a, b;
    std::ostringstream log;
    ASSERT_EQ(RunBuild(FixtureOptions(a.path, 1), log), 0);
    ASSERT_EQ(RunBuild(FixtureOptions(b.path, 3), log), 0);
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(a.path)) {
        if (!e.is_regular_file()) continue;
        ++files;
        // The relative path finds the partner in the second folder. If it is missing there it
        // reads as empty, which differs from any file with content.
        EXPECT_EQ(ReadAll(e.path()), ReadAll(b.path / fs::relative(e.path(), a.path))) << e.path();
    }
    // 7 regions, 2 INI lists, SOURCES, SCREENING, LEFTOUT, the country and division
    // tables, 2 places, codes, README
    EXPECT_EQ(files, 18);
}

// Two opposite faults: one file is listed but unreadable as weather, the other is a good copy but
// not listed. Each must be named with its own reason while the build goes on.
TEST(Rebuild, BadFilesAreSkippedByNameWithTheReason) {
    TempDir in, out;
    fs::copy(Fixtures + "/epw", in.path);
    // Copying keeps the permissions, so a read-only fixture would otherwise refuse the line
    // appended next.
    fs::permissions(in.path / "SOURCES.csv", fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(in.path / "SOURCES.csv", std::ios::app)
        << "BAD_Nowhere.epw,1,ETH,-,x,0,0,0,0,x,x,x,x,x\n";
    std::ofstream(in.path / "BAD_Nowhere.epw") << "this is not weather\n";
    fs::copy(in.path / "ETH_Addis.Ababa-Bole.634500_SWERA.epw.xz", in.path / "ZZZ_Unlisted.epw.xz");
    TBuildOptions o = FixtureOptions(out.path);
    o.EpwDir = in.path.string();
    std::ostringstream log;
    // The build returns 0 when nothing was skipped, 1 when it finished with files skipped, and 2
    // below, where a requested file does not exist.
    EXPECT_EQ(RunBuild(o, log), 1);
    const std::string l = log.str();
    EXPECT_NE(l.find("Skipped BAD_Nowhere.epw: line 1: not an EPW file (no LOCATION line)\n"),
              std::string::npos)
        << l;
    EXPECT_NE(l.find("Skipped ZZZ_Unlisted.epw.xz: not listed in SOURCES.csv\n"), std::string::npos)
        << l;
    EXPECT_NE(l.find("2 weather file(s) skipped"), std::string::npos);
    // Skipped files count as processed: three good stations and two bad files make 5.
    EXPECT_NE(l.find("Processed 5 of 5 weather files"), std::string::npos);
    // The good stations are still written.
    EXPECT_EQ(LinesOf(ReadAll(out.path / "Data" / "region1.csv")).size(), 1u);

    // A fresh log, so that the message can only come from the second run.
    std::ostringstream log2;
    o.Only = {"missing.epw"};
    EXPECT_EQ(RunBuild(o, log2), 2);
    EXPECT_NE(log2.str().find("missing.epw: no such weather file"), std::string::npos);
}

namespace {

// A year of made-up hours with the given LOCATION line, written to a file.
fs::path YearFile(const fs::path& dir, const std::string& location) {
    std::vector<synth::Hour> hours;
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Counts hours through the whole year without restarting, so the sine waves run on across days
    // and months: 365 * 24 = 8760 hours.
    int i = 0;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= days[m - 1]; ++d)
            for (int h = 1; h <= 24; ++h, ++i)
                hours.push_back({1995, m, d, h, 20 + 4 * std::sin(i * 0.26) + 0.3 * std::sin(i * 1.7),
                                 12 + 0.4 * std::sin(i * 0.7), 90, 3 + std::sin(i * 0.3)});
    std::string text = synth::Epw(hours);
    // Replaces the first line up to its carriage return, so the line end and the other header
    // lines stay as synth::Epw made them.
    text.replace(0, text.find('\r'), location);
    // The name is the same for each case, so each call overwrites the file before it. It also has
    // to match the key in the sources map.
    const fs::path p = dir / "station.epw";
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

} // namespace

TEST(BuildStation, RegionOfTheCountryHawaiiInTheSouthWestPacificAndRefusedStations) {
    TempDir dir;
    const auto countries = LoadCountries(Fixtures + "/regions");
    const std::map<std::string, TSourceInfo> sources = {{"station.epw", {}}};
    // Honolulu and Phoenix share the country code USA but expect regions 5 and 4, so the country
    // alone does not decide. The name "._" consists of separators only and leaves nothing once
    // they are cleaned away.
    struct {
        std::string location;
        int region; // 0: refused with the error
        std::string error;
    } cases[] = {
        {"LOCATION,Honolulu.Intl.AP,HI,USA,TMY3,911820,21.32,-157.93,-10.0,5.0", 5, ""},
        {"LOCATION,Phoenix,AZ,USA,TMY3,722780,33.45,-111.98,-7.0,337.0", 4, ""},
        {"LOCATION,Aarhus,-,DNK,TMYx,060700,56.3,10.62,1.0,25.0", 6, ""},
        {"LOCATION,Nowhere,-,XXX,TMYx,000000,10,10,0,0", 0,
         "unknown country code \"XXX\" in the LOCATION line"},
        {"LOCATION,._,-,DNK,TMYx,060700,56.3,10.62,1.0,25.0", 0,
         "no station name in the LOCATION line"},
        {"LOCATION,Deep,-,DNK,TMYx,060700,56.3,10.62,1.0,50000.0", 0, "elevation out of range"},
    };
    for (const auto& c : cases) {
        const fs::path p = YearFile(dir.path, c.location);
        try {
            const TStation s = BuildStation(p.string(), "station.epw", countries, sources);
            // If a station that should be refused is built, both checks fail: its region is
            // compared with 0 and its expected error with an empty text. In the catch branch a
            // station that should be built fails on its region.
            EXPECT_EQ(s.Row.Region, c.region) << c.location;
            EXPECT_EQ(c.error, "") << c.location;
        } catch (const EInputError& e) {
            EXPECT_EQ(c.region, 0) << c.location << ": " << e.what();
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST(CommandLine, RefusesUnknownAndMissingOptions) {
    auto run = [](const std::string& args, std::string& out) {
        // Error output joins standard output in one pipe, so the message and the usage text arrive
        // together.
        const std::string cmd = std::string(AEROLUNE_DATABUILD) + " " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        out.clear();
        char buf[512];
        // Lines longer than the buffer come in pieces and are joined again. Reading to the end
        // before pclose keeps the program from blocking on a full pipe.
        while (p && fgets(buf, sizeof buf, p))
            out += buf;
        const int status = p ? pclose(p) : -1;
        // pclose gives a wait status, not the exit code, so the code has to be extracted. A
        // program ended by a signal, or one that could not be started, gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // An unknown option followed by a value is reported with that value, while --verbose stands
    // last and so has none, which gives the other message.
    struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--epw a --regions b --gazetteer c --out d --colour red",
         "aerolune-databuild: bad option --colour red\n"},
        {"--epw a --regions b --gazetteer c --out d --verbose",
         "aerolune-databuild: --verbose: unknown option or missing value\n"},
        {"--epw a --regions b --gazetteer c --out d --jobs 0",
         "aerolune-databuild: bad option --jobs 0\n"},
        {"--epw a --regions b --gazetteer c",
         "aerolune-databuild: --epw, --regions, --gazetteer and --out are required\n"},
        {"", "aerolune-databuild: --epw, --regions, --gazetteer and --out are required\n"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(run(c.args, out), 2) << c.args;
        // rfind from position 0 tests for a prefix, so nothing may be printed before the message.
        EXPECT_EQ(out.rfind(c.message, 0), 0u) << c.args << ": " << out;
        EXPECT_NE(out.find("Usage: aerolune-databuild"), std::string::npos) << c.args;
    }
}
