// aerolune-query as a script sees it: run the built program, read its
// standard output, standard error and exit status.

#include "fixedpoint.h"
#include "fixture.h"
#include "weather.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace aerolune;
using V = std::vector<std::string>;

namespace {

struct TRun {
    int status = -1;
    std::string out, err;
};

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs program with the arguments from the current directory.
TRun RunProgram(const std::string& program, const V& args) {
    std::string cmd = Quoted(program);
    for (const auto& a : args)
        cmd += " " + Quoted(a);
    const std::string errFile = (std::filesystem::temp_directory_path() /
                                 ("aerolune-query-stderr-" + std::to_string(getpid())))
                                    .string();
    cmd += " 2>" + errFile;
    TRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.err = Slurp(errFile);
    std::filesystem::remove(errFile);
    return r;
}

std::string Lines(const V& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

class Query : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int r = 1; r <= 7; ++r)
            dir.WriteStations(r, 3);
        dir.WriteRegion(4, {testfx::Row(4, "Norway", "Fjord", "41001", 60, 5),
                            testfx::Row(4, "Chile", "A&B", "41002", -33, -70, -10),
                            testfx::Row(4, "norway", "Fjell", "41003", 61, 9, 5)});
    }
    TRun Run(V args) {
        args.insert(args.begin(), {"--data", dir.root.string()});
        return RunProgram(AEROLUNE_QUERY, args);
    }
    // The record as the library chooses it, for comparison.
    TWeather Found(const std::string& wmo) {
        TWeather w;
        w.FindStation(wmo, 4);
        return w;
    }
    testfx::TempDataDir dir;
};

void ExpectOneLineError(const TRun& r, int status) {
    EXPECT_EQ(r.status, status);
    EXPECT_TRUE(r.out.empty()) << r.out;
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.rfind("aerolune-query: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

} // namespace

TEST_F(Query, StationCommandsPrintTheTextListing) {
    V text;
    Found("41002").ExportText(text);
    struct Case {
        V args;
        std::string wmo;
    } cases[] = {
        {{"wmo", "41002"}, "41002"},
        {{"station", "a&b"}, "41002"},
        {{"highest-db"}, "41003"},
        {{"lowest-wb"}, "41002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const TRun r = Run(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        V expected;
        Found(c.wmo).ExportText(expected);
        EXPECT_EQ(r.out, Lines(expected));
    }
}

TEST_F(Query, NearestAddsTheDistance) {
    const TRun r = Run({"nearest", "60", "6"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Station = Fjord\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nDistance = 55.6 km\n"), std::string::npos) << r.out;
    const TRun x = Run({"--format", "xml", "nearest", "60", "6"});
    EXPECT_NE(x.out.find("<Distance>55.6</Distance>\n</climate>\n"), std::string::npos) << x.out;
    const TRun j = Run({"--format", "json", "nearest", "-60", "6"});
    ASSERT_EQ(j.status, 0) << j.err;
    EXPECT_EQ(nlohmann::json::parse(j.out)["Station"], "A&B");
}

TEST_F(Query, XmlAndJsonCarryTheSameValues) {
    V xml;
    const TWeather w = Found("41002");
    w.ExportXML(xml);
    EXPECT_EQ(Run({"--format", "xml", "wmo", "41002"}).out, Lines(xml));

    const TRun r = Run({"wmo", "41002", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::ordered_json::parse(r.out);
    ASSERT_TRUE(j.is_object());
    V keys, xmlKeys;
    for (const auto& [key, value] : j.items())
        if (key != "values") keys.push_back(key);
    for (std::size_t i = 1; i + 1 < xml.size(); ++i)
        xmlKeys.push_back(xml[i].substr(1, xml[i].find('>') - 1));
    EXPECT_EQ(keys, xmlKeys);
    EXPECT_EQ(j["Station"], "A&B");
    EXPECT_EQ(j["Region"], 4);
    EXPECT_EQ(j["ColdMonth"], 1);
    EXPECT_EQ(j["Elevation"], 70);
    EXPECT_DOUBLE_EQ(j["Latitude"].get<double>(), -33.0);
    ASSERT_EQ(j["MonthlyDBWB"].size(), 24u);
    EXPECT_DOUBLE_EQ(j["DailyRange"][11].get<double>(), -8.8); // -8.75 as written: "%0.1f"
}

TEST_F(Query, JsonAndXmlTextsAreUtf8) {
    // Single-byte texts of the region files that are not UTF-8 read as Latin-1.
    dir.WriteRegion(5, {testfx::Row(5,
                                    "Fran\xE7"
                                    "e",
                                    "Caf\xE9", "50001"),
                        testfx::Row(5, "Schweiz", "Z\xC3\xBCrich", "50002")});
    const auto latin = nlohmann::json::parse(Run({"--format", "json", "wmo", "50001"}).out);
    EXPECT_EQ(latin["Station"], "Caf\xC3\xA9");
    EXPECT_EQ(latin["Country"], "Fran\xC3\xA7"
                                "e");
    const auto utf8 = nlohmann::json::parse(Run({"--format", "json", "wmo", "50002"}).out);
    EXPECT_EQ(utf8["Station"], "Z\xC3\xBCrich");
    // The XML forms too, and a real parser takes them.
    const std::string xmlFile = (dir.root / "q.xml").string();
    const std::pair<V, const char*> xmlCases[] = {
        {{"wmo", "50001"}, "<Station>Caf\xC3\xA9</Station>"},
        {{"wmo", "50002"}, "<Station>Z\xC3\xBCrich</Station>"},
        {{"stations", "5", "fran\xE7" "e"}, "<Station>Caf\xC3\xA9</Station>"},
        {{"profile", "1", "wmo", "50001"}, "<Station>Caf\xC3\xA9</Station>"},
    };
    for (const auto& [args, want] : xmlCases) {
        V xmlArgs{"--format", "xml"};
        xmlArgs.insert(xmlArgs.end(), args.begin(), args.end());
        const std::string out = Run(xmlArgs).out;
        std::ofstream(xmlFile, std::ios::binary) << out;
        EXPECT_EQ(std::system(("xmllint --noout " + Quoted(xmlFile)).c_str()), 0) << out;
        EXPECT_NE(out.find(want), std::string::npos) << out;
    }
    // The text listing keeps the bytes as they are.
    EXPECT_NE(Run({"wmo", "50001"}).out.find("Station = Caf\xE9\n"), std::string::npos);
}

TEST_F(Query, Lists) {
    EXPECT_EQ(Run({"countries", "4"}).out, "Norway\nChile\n");
    EXPECT_EQ(Run({"stations", "4", "NORWAY"}).out, "Fjord\nFjell\n");
    EXPECT_EQ(Run({"--format", "json", "countries", "2"}).out, "[\n  \"C2\"\n]\n");
    EXPECT_EQ(Run({"--format", "xml", "stations", "4", "chile"}).out,
              "<stations>\n<Station>A&amp;B</Station>\n</stations>\n");
}

TEST_F(Query, ImportReadsAPathFromTheStartingFolder) {
    // The file lies in the current directory, the data folder elsewhere.
    testfx::TempDataDir other;
    std::ofstream("station.tbl", std::ios::binary)
        << "WDV 3.0\r\n4\tPeru\tLima\tCallao\t846280\t-12.0\t77.1\r\n\r\n\r\n";
    TRun r = RunProgram(AEROLUNE_QUERY, {"--data", dir.root.string(), "import", "station.tbl"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(
        r.out.find("Station = Callao\nWMONumber = 846280\nLatitude = -12.0\nLongitude = -77.1\n"),
        std::string::npos)
        << r.out;
    std::ofstream("other.tbl", std::ios::binary) << "WDV 3.1\n";
    ExpectOneLineError(RunProgram(AEROLUNE_QUERY, {"import", "other.tbl"}), 2);
    ExpectOneLineError(RunProgram(AEROLUNE_QUERY, {"import", "missing.tbl"}), 2);
}

TEST_F(Query, ProfileOfAMonth) {
    const TRun r = Run({"profile", "7", "wmo", "41001"});
    ASSERT_EQ(r.status, 0) << r.err;
    TWeather w = Found("41001");
    TDayProfile db, wb;
    w.DailyProfile(6, db, wb);
    std::string dbLine = "DryBulb = ";
    for (std::size_t h = 0; h < 24; ++h)
        dbLine += (h ? ", " : "") + FormatFixed(db[h], 1);
    EXPECT_EQ(r.out.substr(0, r.out.find("WetBulb")),
              "Station = Fjord\nWMONumber = 41001\nMonth = July\n" + dbLine + "\n");
    // "hot" is the station's HotMonth (7 in the fixture), "july" the same month.
    EXPECT_EQ(Run({"profile", "hot", "wmo", "41001"}).out, r.out);
    EXPECT_EQ(Run({"profile", "july", "wmo", "41001"}).out, r.out);
    // Without a command: the station the viewer starts on.
    EXPECT_NE(Run({"profile", "1"}).out.find("Station = R1S3\n"), std::string::npos);
    const auto j = nlohmann::json::parse(Run({"--format", "json", "profile", "cold"}).out);
    EXPECT_EQ(j["Month"], 1);
    EXPECT_EQ(j["WetBulb"].size(), 24u);
}

// A station of fixed values (fixtures/pinned_region.csv, placeholders: the
// values step by a quarter from column to column, so a shifted or misrounded
// value shows; July's design day is 30 and 22 with a range of 10 at
// 95.461 kPa). Its listing and profile are written out here in full; the wet
// bulbs agree with a separate calculation from the moist-air relations.
TEST_F(Query, FixedStationListingAndProfile) {
    dir.WriteRaw(6, Slurp(std::string(AEROLUNE_TEST_DATA) + "/pinned_region.csv"));
    const TRun r = Run({"wmo", "999001"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"(Country = Testland
ProvState = Fixture Province
Station = Pinned Station
WMONumber = 999001
Latitude = 47.3
Longitude = -8.8
Elevation = 512.0
StdP = 95.5
UTC = 1.5
TimeZone = WEZ
Period = 25
ColdMonth = January
HotMonth = July
HeatingDB = -14.0, -13.8
ExtremeWS = -13.5, -13.3, -13.0
ColdMonthWS = -12.8, -12.5, -12.3, -12.0
HeatingMCWS = -11.8, -11.5
CoolingMCWS = -11.3, -11.0
ExtremeDB = -10.8, -10.5, -10.3, -10.0
CoolingDBWB = -9.8, -9.5, -9.3, -9.0, -8.8, -8.5
EvapWBDB = -8.3, -8.0, -7.8, -7.5, -7.3, -7.0
DehDPDBHR = -6.8, -6.5, -6.3, -6.0, -5.8, -5.5, -5.3, -5.0, -4.8
HumidDPDBHR = -4.5, -4.3, -4.0, -3.8, -3.5, -3.3
HotMonthRange = 0.0
ExtremeMaxWB = -99.9
EnthalpyDB = -2.5, -2.3, -2.0, -1.8, -1.5, -1.3
MonthlyDBWB = -1.0, -0.8, -0.5, -0.3, 0.0, 0.3, 0.5, 0.8, 1.0, 1.3, 1.5, 1.8, 30.0, 22.0, 2.5, 2.8, 3.0, 3.3, 3.5, 3.8, 4.0, 4.3, 4.5, 4.8
MonthlyWBDB = 5.0, 5.3, 5.5, 5.8, 6.0, 6.3, 6.5, 6.8, 7.0, 7.3, 7.5, 7.8, 8.0, 8.3, 8.5, 8.8, 9.0, 9.3, 9.5, 9.8, 10.0, 10.3, 10.5, 10.8
DailyRange = 11.0, 11.3, 11.5, 11.8, 12.0, 12.3, 10.0, 12.8, 13.0, 13.3, 13.5, 13.8
)");

    const TRun p = Run({"profile", "hot", "wmo", "999001"});
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.out,
              "Station = Pinned Station\n"
              "WMONumber = 999001\n"
              "Month = July\n"
              "DryBulb = 21.3, 20.8, 20.4, 20.1, 20.0, 20.2, 20.7, 21.6, 22.9, 24.4, 26.1, "
              "27.7, 28.9, 29.7, 30.0, 29.7, 29.0, 27.9, 26.6, 25.3, 24.2, 23.2, 22.4, 21.8\n"
              "WetBulb = 19.5, 19.3, 19.2, 19.1, 19.1, 19.1, 19.3, 19.6, 20.0, 20.4, 20.9, "
              "21.4, 21.7, 21.9, 22.0, 21.9, 21.7, 21.4, 21.0, 20.7, 20.3, 20.1, 19.8, 19.6\n");
}

// "values" labels every column of the row with its key, label, value and
// unit in the chosen unit system (the pinned station: column c holds
// -14 + (c - 14) / 4 from column 14 on; its highest wet bulb is missing).
TEST_F(Query, ValuesLabelEveryColumnInTheChosenUnits) {
    dir.WriteRaw(6, Slurp(std::string(AEROLUNE_TEST_DATA) + "/pinned_region.csv"));
    const auto si = nlohmann::json::parse(Run({"--format", "json", "wmo", "999001"}).out);
    const auto ip =
        nlohmann::json::parse(Run({"--units", "ip", "--format", "json", "wmo", "999001"}).out);
    ASSERT_EQ(si["values"].size(), 126u);
    ASSERT_EQ(ip["values"].size(), 126u);
    using J = nlohmann::json;
    const char* const deg = "\xC2\xB0";
    struct {
        std::size_t column;
        const char* key;
        const char* label;
        J si;
        std::string siUnit;
        J ip;
        std::string ipUnit;
    } cases[] = {
        {4, "wmo", "WMO number", "999001", "", "999001", ""},
        {5, "latitude", "Latitude", 47.25, deg, 47.25, deg},
        {7, "elevation", "Elevation", 512, "m", 1680, "ft"},
        {8, "std_pressure", "Standard pressure at elevation", 95.461, "kPa", 13.845, "psia"},
        {9, "utc_offset", "Offset from UTC", 1.5, "h", 1.5, "h"},
        {11, "period", "Period of data", 25, "years", 25, "years"},
        {13, "hottest_month", "Hottest month", 7, "", 7, ""},
        {24, "heating_pcwd_99.6", "Prevailing coincident wind direction at 99.6 % dry bulb", -12,
         deg, -12, deg},
        {44, "dehumidification_hr_0.4", "Humidity ratio at 0.4 % dew point", -6.5, "g/kg", -45.5,
         "gr/lb"},
        {59, "extreme_wb_max", "Highest wet bulb", nullptr, std::string(deg) + "C", nullptr,
         std::string(deg) + "F"},
        {125, "daily_range_dec", "December mean daily range", 13.8, "K", 24.8,
         std::string(deg) + "F"},
    };
    for (const auto& c : cases) {
        const auto& s = si["values"][c.column];
        const auto& i = ip["values"][c.column];
        EXPECT_EQ(s["key"], c.key) << c.column;
        EXPECT_EQ(s["label"], c.label) << c.key;
        EXPECT_EQ(i["label"], c.label) << c.key;
        EXPECT_EQ(s["value"], c.si) << c.key;
        EXPECT_EQ(s["unit"], c.siUnit) << c.key;
        EXPECT_EQ(i["value"], c.ip) << c.key;
        EXPECT_EQ(i["unit"], c.ipUnit) << c.key;
    }
    // The record keys stay as they were beside the list.
    EXPECT_DOUBLE_EQ(ip["DehDPDBHR"][1].get<double>(), -45.5);
    EXPECT_EQ(si["ExtremeMaxWB"], -99.9);
}

TEST_F(Query, NothingFoundAndBadUsage) {
    struct Case {
        V args;
        int status;
    } cases[] = {
        {{"wmo", "99999"}, 1},
        {{"station", "R7S3 "}, 1}, // the last row of region 7 is not a match
        {{"stations", "4", "Peru"}, 1},
        {{}, 2},
        {{"bogus"}, 2},
        {{"wmo"}, 2},
        {{"wmo", "1", "2"}, 2},
        {{"nearest", "abc", "0"}, 2},
        {{"nearest", "91", "0"}, 2},
        {{"countries", "8"}, 2},
        {{"--format", "yaml", "highest-db"}, 2},
        {{"--colour", "highest-db"}, 2},
        {{"profile", "13"}, 2},
        {{"profile"}, 2},
        {{"search", "nowhere"}, 1},
        {{"search"}, 2},
        {{"--units", "metric", "wmo", "41001"}, 2},
        {{"--units"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ExpectOneLineError(Run(c.args), c.status);
    }
    // The last row of region 7 is still found by its own name.
    EXPECT_EQ(Run({"station", "r7s3"}).status, 0);
}

TEST_F(Query, UnreadableData) {
    dir.WriteRegion(
        3, {testfx::Row(3, "X", "Bad", "30001", 1, 1) + ",", "3,X,Bad2,Bad2,30002,1,north"});
    ExpectOneLineError(Run({"nearest", "0", "0"}), 2);
    std::filesystem::remove(dir.root / "Data" / "region5.csv");
    ExpectOneLineError(Run({"highest-wb"}), 2);
    ExpectOneLineError(RunProgram(AEROLUNE_QUERY, {"--data", "/nonexistent/folder", "lowest-db"}),
                       2);
    // Nothing beyond the starting bound: nothing found.
    for (int r = 1; r <= 7; ++r)
        dir.WriteRaw(r, "");
    ExpectOneLineError(Run({"highest-wb"}), 1);
    ExpectOneLineError(Run({"nearest", "0", "0"}), 1);
}

TEST_F(Query, DefaultDataFolderIsBesideTheProgram) {
    // A copy of the program (with its library) beside the fixture's Data.
    namespace fs = std::filesystem;
    const fs::path program = AEROLUNE_QUERY;
    for (const auto& e : fs::directory_iterator(program.parent_path()))
        if (e.path().filename().string().rfind("libvaporel", 0) == 0)
            fs::copy(e.path(), dir.root / e.path().filename(), fs::copy_options::copy_symlinks);
    fs::copy_file(program, dir.root / "aerolune-query");
    testfx::TempDataDir elsewhere;
    const TRun r = RunProgram((dir.root / "aerolune-query").string(), {"wmo", "41001"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Station = Fjord\n"), std::string::npos);
}

TEST(QueryHelp, ExplainsEveryCommandWithAnExample) {
    const TRun r = RunProgram(AEROLUNE_QUERY, {"--help"});
    EXPECT_EQ(r.status, 0);
    V examples;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        if (line.find("aerolune-query ") != std::string::npos) examples.push_back(line + " ");
    for (const char* cmd : {"wmo", "station", "nearest", "highest-db", "lowest-db", "highest-wb",
                            "lowest-wb", "countries", "stations", "import", "compute", "profile"}) {
        bool found = false;
        for (const auto& e : examples)
            found = found || e.find(std::string(" ") + cmd + " ") != std::string::npos;
        EXPECT_TRUE(found) << cmd;
    }
}

TEST_F(Query, SearchMatchesAsTheSearchBoxDoes) {
    dir.WriteRegion(6, {testfx::Row(6, "Deutschland", "K\xC3\xB6ln Bonn", "60001"),
                        testfx::Row(6, "Deutschland", "Bonn Hangelar", "60002"),
                        testfx::Row(6, "Fran\xE7" "e", "Montr\xE9" "al", "60003")});
    const TRun r = Run({"search", "BONN"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "60002\tBonn Hangelar\tProv Bonn Hangelar\tDeutschland\n"
                     "60001\tK\xC3\xB6ln Bonn\tProv K\xC3\xB6ln Bonn\tDeutschland\n");
    // Latin-1 texts: matched without accents, written as UTF-8.
    const auto j = nlohmann::json::parse(Run({"--format", "json", "search", "montreal"}).out);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0]["Station"], "Montr\xC3\xA9" "al");
    EXPECT_EQ(j[0]["Region"], 6);
    EXPECT_EQ(j[0]["Row"], 3);
    EXPECT_EQ(Run({"search", "koln"}).out.substr(0, 6), "60001\t");
    EXPECT_EQ(Run({"search", "60003"}).out.substr(0, 6), "60003\t");
}

TEST_F(Query, UnitsChangeOnlyTheJson) {
    const auto si = nlohmann::json::parse(Run({"--format", "json", "wmo", "41002"}).out);
    const auto ip =
        nlohmann::json::parse(Run({"--units", "ip", "--format", "json", "wmo", "41002"}).out);
    EXPECT_FALSE(si.contains("Units"));
    EXPECT_EQ(ip["Units"]["System"], "ip");
    EXPECT_EQ(ip["Units"]["Temperature"], "\xC2\xB0" "F");
    EXPECT_EQ(ip["Units"]["Pressure"], "psia");
    // Fixture row: Elevation 70 m, column c holds -10 + c / 100.
    EXPECT_EQ(ip["Elevation"], 230);                                     // 229.66 ft
    EXPECT_DOUBLE_EQ(ip["CoolingDBWB"][0].get<double>(), 14.6);          // -9.69 degC
    EXPECT_DOUBLE_EQ(ip["DehDPDBHR"][1].get<double>(), -66.9);           // -9.56 g/kg
    EXPECT_DOUBLE_EQ(ip["DailyRange"][0].get<double>(), -15.9);          // -8.86 K
    EXPECT_DOUBLE_EQ(ip["HeatingMCWS"][1].get<double>(), -9.8);          // a direction stays
    EXPECT_EQ(ip["Station"], si["Station"]);
    const auto siExplicit =
        nlohmann::json::parse(Run({"--units", "si", "--format", "json", "wmo", "41002"}).out);
    EXPECT_EQ(siExplicit["Units"]["System"], "si");
    EXPECT_EQ(siExplicit["CoolingDBWB"], si["CoolingDBWB"]);
    // The listing and the XML document are stored forms: SI whatever the option.
    for (const char* format : {"text", "xml"})
        EXPECT_EQ(Run({"--units", "ip", "--format", format, "wmo", "41002"}).out,
                  Run({"--format", format, "wmo", "41002"}).out);
    const auto profile = nlohmann::json::parse(
        Run({"--units", "ip", "--format", "json", "profile", "7", "wmo", "41002"}).out);
    EXPECT_EQ(profile["Units"]["System"], "ip");
    const auto profileSi =
        nlohmann::json::parse(Run({"--format", "json", "profile", "7", "wmo", "41002"}).out);
    EXPECT_NEAR(profile["DryBulb"][0].get<double>(),
                profileSi["DryBulb"][0].get<double>() * 1.8 + 32, 0.2);
}

TEST(QueryCompute, AWeatherFileGivesTheShippedStationInEveryFormatAndBadOnesExitWith2) {
    namespace fs = std::filesystem;
    const std::string data = AEROLUNE_DATA_ROOT;
    const std::string epw =
        std::string(AEROLUNE_EPW_FIXTURES) + "/USA_AZ_Phoenix-Sky.Harbor.Intl.AP.722780_TMY3.epw.xz";
    for (const char* format : {"text", "xml", "json"}) {
        const TRun computed = RunProgram(AEROLUNE_QUERY, {"--data", data, "--format", format,
                                                          "--units", "ip", "compute", epw});
        const TRun shipped = RunProgram(AEROLUNE_QUERY, {"--data", data, "--format", format,
                                                         "--units", "ip", "wmo", "722780"});
        EXPECT_EQ(computed.status, 0) << computed.err;
        EXPECT_EQ(computed.out, shipped.out) << format;
    }
    // A relative name is read from the starting folder, not the data folder.
    testfx::TempDataDir here;
    const fs::path notes = here.root / "notes.epw";
    std::ofstream(notes) << "Meeting notes\n";
    const fs::path before = fs::current_path();
    fs::current_path(here.root);
    const TRun bad = RunProgram(AEROLUNE_QUERY, {"--data", data, "compute", "notes.epw"});
    const TRun missing = RunProgram(AEROLUNE_QUERY, {"--data", data, "compute", "none.epw"});
    const TRun two = RunProgram(AEROLUNE_QUERY, {"--data", data, "compute", epw, epw});
    fs::current_path(before);
    ExpectOneLineError(bad, 2);
    EXPECT_NE(bad.err.find("notes.epw\": line 1: not an EPW file"), std::string::npos) << bad.err;
    ExpectOneLineError(missing, 2);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
    ExpectOneLineError(two, 2);
    EXPECT_EQ(Slurp(notes.string()), "Meeting notes\n"); // the user's file is left as it was
}

TEST_F(Query, DataSetChoosesTheFolder) {
    namespace fs = std::filesystem;
    const fs::path lt = dir.root / "LongTerm";
    fs::create_directories(lt);
    for (int r = 1; r <= 7; ++r)
        std::ofstream(lt / ("region" + std::to_string(r) + ".csv"), std::ios::binary);
    std::ofstream(lt / "region4.csv", std::ios::binary)
        << testfx::Row(4, "Norway", "Fjord LT", "41001", 60, 5) + "\r\n" +
               testfx::Row(4, "Norway", "Only LT", "49999", 70, 20) + "\r\n";

    TRun r = Run({"--dataset", "longterm", "wmo", "41001"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Station = Fjord LT\n"), std::string::npos);
    EXPECT_EQ(Run({"--dataset", "longterm", "search", "only"}).out,
              "49999\tOnly LT\tProv Only LT\tNorway\n");
    EXPECT_EQ(Run({"--dataset", "longterm", "nearest", "60", "5"}).status, 0);
    for (const V& typical : {V{"wmo", "49999"}, V{"--dataset", "typical", "wmo", "49999"}})
        ExpectOneLineError(Run(typical), 1);
    EXPECT_NE(Run({"--dataset", "typical", "wmo", "41001"}).out.find("Station = Fjord\n"),
              std::string::npos);

    for (const V& bad : {V{"--dataset", "both", "wmo", "41001"}, V{"--dataset"}})
        ExpectOneLineError(Run(bad), 2);
    fs::remove_all(lt);
    r = Run({"--dataset", "longterm", "wmo", "41001"});
    ExpectOneLineError(r, 2);
    EXPECT_NE(r.err.find("there is no LongTerm folder"), std::string::npos) << r.err;
}
