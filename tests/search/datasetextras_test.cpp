// The choice of data set as the files see it, and what the report adds for a
// record of many years: its years, return-period values and the comparison
// with the typical year.

#include "dataset.h"
#include "datasetextras.h"
#include "designvalues.h"
#include "fixture.h"
#include "pageproducer.h"
#include "searchindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace aerolune;
namespace fs = std::filesystem;

namespace {

// Puts the typical year back as the chosen set when a test ends.
struct ChosenSetGuard {
    ~ChosenSetGuard() { ChooseDataSet(TDataSet::dsTypicalYear); }
};

void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A long-term folder beside Data/ with the given rows in region 4 and the
// other region files empty.
void WriteLongTerm(const fs::path& root, const std::vector<std::string>& rows) {
    for (int r = 1; r <= 7; ++r)
        WriteFile(root / "LongTerm" / ("region" + std::to_string(r) + ".csv"), "");
    std::string text;
    for (const auto& row : rows)
        text += row + "\r\n";
    WriteFile(root / "LongTerm" / "region4.csv", text);
}

// A record of Years years with its annual extremes: maxima mean 35.0 and
// standard deviation 2.0, minima mean -10.0 and standard deviation 3.0.
TWeather LongRecord(int Years) {
    TWeather w;
    EXPECT_EQ(w.ParseRow(testfx::Row(4, "Norway", "Fjord", "41001", 60, 5)), 0);
    w.Period = Years;
    w.ExtremeDB = {35.0, -10.0, 2.0, 3.0};
    return w;
}

// Records every call, so the order and the arguments can be checked.
std::vector<std::string> Calls;
double RecordingValue(double mean, double sd, int years, bool maximum) {
    std::ostringstream s;
    s << (maximum ? "max " : "min ") << mean << " " << sd << " " << years;
    Calls.push_back(s.str());
    return maximum ? mean + years : mean - years;
}

} // namespace

TEST(DataSet, EveryFileOfTheChosenSetIsNamedInItsFolder) {
    ChosenSetGuard guard;
    EXPECT_EQ(RegionFileName(3), "Data/region3.csv"); // the default
    ChooseDataSet(TDataSet::dsLongTerm);
    EXPECT_EQ(RegionFileName(3), "LongTerm/region3.csv");
    EXPECT_EQ(DataPath("Places/XX.csv"), "LongTerm/Places/XX.csv");
    EXPECT_EQ(DataSetPath(TDataSet::dsTypicalYear, "SOURCES.csv"), "Data/SOURCES.csv");
    EXPECT_EQ(ParseDataSet("longterm"), TDataSet::dsLongTerm);
    EXPECT_EQ(ParseDataSet("typical"), TDataSet::dsTypicalYear);
    EXPECT_EQ(ParseDataSet("Long term"), std::nullopt);
}

TEST(DataSet, SearchesReadTheChosenSet) {
    ChosenSetGuard guard;
    testfx::TempDataDir dir;
    for (int r = 1; r <= 7; ++r)
        dir.WriteStations(r, 1);
    WriteLongTerm(dir.root, {testfx::Row(4, "Norway", "Fjord", "41001", 60, 5)});
    ChooseDataSet(TDataSet::dsLongTerm);
    TWeather w;
    EXPECT_EQ(w.FindStation("41001", 4), 0);
    EXPECT_EQ(w.Station, "Fjord");
    TSearchIndex index;
    index.LoadRegionFiles();
    EXPECT_EQ(index.Size(), 1u);
    ChooseDataSet(TDataSet::dsTypicalYear);
    index.LoadRegionFiles();
    EXPECT_EQ(index.Size(), 7u);
}

TEST(DataSet, UnavailableSaysWhy) {
    testfx::TempDataDir dir;
    const std::string app = dir.root.string() + "/";
    dir.WriteStations(1, 1);
    EXPECT_EQ(DataSetUnavailable(app, TDataSet::dsTypicalYear), "");
    EXPECT_EQ(DataSetUnavailable(app, TDataSet::dsLongTerm), "there is no LongTerm folder");
    WriteLongTerm(dir.root, {});
    WriteFile(dir.root / "LongTerm" / "region2.csv", " \r\n\r\n");
    EXPECT_EQ(DataSetUnavailable(app, TDataSet::dsLongTerm),
              "the LongTerm folder holds no stations");
    WriteFile(dir.root / "LongTerm" / "region7.csv", testfx::Row(7, "X", "Y", "7001") + "\r\n");
    EXPECT_EQ(DataSetUnavailable(app, TDataSet::dsLongTerm), "");
}

TEST(RecordYears, FromTheStationsRowOfTheSourcesList) {
    testfx::TempDataDir dir;
    const auto file = (dir.root / "SOURCES.csv").string();
    WriteFile(file,
              "region,country,station,wmo,file,source,licence,origin,first_year,last_year,years\r\n"
              "4,Norway,Fjord,41001,010010-99999,ISD-Lite,free,https://x,1991,2020,30\r\n"
              "4,Norway,Bad,41002,010020-99999,ISD-Lite,free,https://x,abc,,0\r\n"
              "4,Norway,Other,,723403-13963,LCD,public,https://y,1999,2000,2\r\n"
              "4,Norway,No WMO,,723403-13963,ISD,public domain,https://y,2010,2020,11\r\n");
    auto station = [](const std::string& name, const std::string& wmo) {
        TWeather w;
        w.ParseRow(testfx::Row(4, "Norway", name, wmo));
        return w;
    };
    struct Case {
        TWeather w;
        int first, last;
        const char* source;
    } cases[] = {
        {station("Fjord", "41001"), 1991, 2020, "Source: ISD-Lite; licence: free"},
        {station("Renamed", "41001"), 1991, 2020, "Source: ISD-Lite; licence: free"},
        {station("Bad", "41002"), 0, 0, "Source: ISD-Lite; licence: free"},
        {station("Fjord", "99999"), 0, 0, ""},
        // Without a WMO number: by region, country and name.
        {station("No WMO", ""), 2010, 2020, "Source: ISD; licence: public domain"},
        {station("Fjord", ""), 0, 0, ""},
    };
    for (const auto& c : cases) {
        const TRecordYears y = RecordYears(file, c.w);
        EXPECT_EQ(y.First, c.first) << c.w.Station << " " << c.w.WMONumber;
        EXPECT_EQ(y.Last, c.last) << c.w.Station << " " << c.w.WMONumber;
        EXPECT_EQ(StationSourceLine(file, c.w), c.source) << c.w.Station;
    }
    // The typical year's list has no such columns.
    WriteFile(file, "region,country,station,wmo,file,source,licence,origin\r\n"
                    "4,Norway,Fjord,41001,f.epw,TMYx,free,https://x\r\n");
    EXPECT_EQ(RecordYears(file, station("Fjord", "41001")).First, 0);
    EXPECT_EQ(StationSourceLine(file, station("Fjord", "41001")), "Source: TMYx; licence: free");
    EXPECT_EQ(RecordYears((dir.root / "none.csv").string(), station("Fjord", "41001")).First, 0);
}

TEST(ReturnValues, EachPeriodFromMeanAndDeviationOrADashWithTheReason) {
    Calls.clear();
    const TReturnValues r = ReturnValues(LongRecord(30), &RecordingValue);
    EXPECT_EQ(Calls, (std::vector<std::string>{"max 35 2 5", "max 35 2 10", "max 35 2 20",
                                               "max 35 2 50", "min -10 3 5", "min -10 3 10",
                                               "min -10 3 20", "min -10 3 50"}));
    EXPECT_EQ(r.Max, (std::array<double, 4>{40, 45, 55, 85}));
    EXPECT_EQ(r.Min, (std::array<double, 4>{-15, -20, -30, -60}));
    EXPECT_EQ(r.MaxReason, "");

    struct Case {
        int period;
        std::array<double, 4> extremes;
        const char* maxReason;
        const char* minReason;
    } cases[] = {
        {1,
         {35, -10, MissingReal, MissingReal},
         "only 1 year of data, too few for return periods",
         "only 1 year of data, too few for return periods"},
        {5, {35, -10, MissingReal, 3}, "only 5 years of data, too few for return periods", ""},
        {30, {35, -10, 2, -1}, "", "only 30 years of data, too few for return periods"},
        {30, {MissingReal, -10, 2, 3}, "no annual extremes in the data", ""},
    };
    for (const auto& c : cases) {
        TWeather w = LongRecord(c.period);
        w.ExtremeDB = c.extremes;
        Calls.clear();
        const TReturnValues v = ReturnValues(w, &RecordingValue);
        EXPECT_EQ(v.MaxReason, c.maxReason) << c.period;
        EXPECT_EQ(v.MinReason, c.minReason) << c.period;
        EXPECT_EQ(v.Max[0] == MissingReal, *c.maxReason != 0);
        EXPECT_EQ(v.Min[3] == MissingReal, *c.minReason != 0);
        EXPECT_EQ(Calls.size(), (*c.maxReason ? 0u : 4u) + (*c.minReason ? 0u : 4u));
    }
    // With the years the annual extremes need, the reason names them.
    TWeather few = LongRecord(5);
    few.ExtremeDB[2] = MissingReal;
    EXPECT_EQ(ReturnValues(few, &RecordingValue, 8).MaxReason,
              "only 5 years of data, fewer than the 8 the annual extremes need");
}

TEST(LoadFromDataSet, TheStationOfTheOtherSetByItsWmoNumber) {
    testfx::TempDataDir dir;
    dir.WriteStations(4, 2);
    TWeather w;
    EXPECT_FALSE(LoadFromDataSet(TDataSet::dsLongTerm, "41001", w)); // no LongTerm folder
    WriteLongTerm(dir.root, {testfx::Row(4, "Norway", "Other", "4100"),
                             testfx::Row(4, "Norway", "Fjord", " 41001", 60, 5, 7)});
    ASSERT_TRUE(LoadFromDataSet(TDataSet::dsLongTerm, "41001", w));
    EXPECT_EQ(w.Station, "Fjord");
    EXPECT_DOUBLE_EQ(w.HeatingDB[0], 7.14); // the row's own values
    EXPECT_FALSE(LoadFromDataSet(TDataSet::dsLongTerm, "410", w));
    EXPECT_FALSE(LoadFromDataSet(TDataSet::dsLongTerm, "", w));
    EXPECT_TRUE(LoadFromDataSet(TDataSet::dsTypicalYear, "40002", w));
    EXPECT_EQ(w.Station, "R4S2");
}

TEST(ReportExtras, YearsReturnPeriodsAndComparisonOnThePage) {
    TWeather lt = LongRecord(30);
    TWeather ty = LongRecord(1);
    ty.HeatingDB[0] = -6.7;
    lt.HeatingDB[0] = -8.1;
    ty.CoolingDBWB[0] = MissingReal;
    TReportExtras x;
    x.Set = TDataSet::dsLongTerm;
    x.Years = {1991, 2020};
    x.Returns.Max = {36.44, 37.61, 38.73, 40.18};
    x.Returns.MinReason = "only 30 years of data, too few for return periods";
    x.Comparison = CompareDataSets(ty, lt);
    const TReportTags tags(lt, UnitSystem::SI, x);
    EXPECT_EQ(tags("dataset"), "Long term");
    EXPECT_EQ(tags("pspan"), "(1991\u20132020)");
    EXPECT_EQ(tags("xmax5"), "36.4");
    EXPECT_EQ(tags("xmax50"), "40.2");
    EXPECT_EQ(tags("xmin10"), "&ndash;<sup>&dagger;</sup>");
    EXPECT_EQ(tags("rpnote"), "<p class=\"note\">&ndash;<sup>&dagger;</sup> only 30 years of data, "
                              "too few for return periods.</p>");
    EXPECT_EQ(tags("note"), ""); // a value missing for its reason has its own note
    const std::string compare = tags("compare");
    EXPECT_NE(compare.find("<td class=\"l\">Heating dry bulb 99.6 %</td><td class=\"v\">-6.7</td>"
                           "<td class=\"v\">-8.1</td><td class=\"v\">+1.4</td>"),
              std::string::npos)
        << compare;
    EXPECT_NE(
        compare.find("<td class=\"l\">Cooling dry bulb 0.4 %</td><td class=\"v\">&ndash;</td>"),
        std::string::npos);
    // The same differences in IP are differences, without the 32 degF offset.
    EXPECT_NE(TReportTags(lt, UnitSystem::IP, x)("compare").find("<td class=\"v\">+2.5</td>"),
              std::string::npos);

    const std::string tsv = DesignValuesTsv(lt, UnitSystem::SI, x);
    for (const char* row : {"\nYears of data\t1991\u20132020\t\n",
                            "\nAnnual extreme maximum dry bulb, 5-year return period\t36.4\t°C\n",
                            "\nAnnual extreme minimum dry bulb, 50-year return period\t\tonly 30 "
                            "years of data, too few for return periods\n",
                            "\nHeating dry bulb 99.6 %, typical year\t-6.7\t°C\n",
                            "\nHeating dry bulb 99.6 %, long term\t-8.1\t°C\n",
                            "\nHeating dry bulb 99.6 %, typical year minus long term\t1.4\tK\n"})
        EXPECT_NE(tsv.find(row), std::string::npos) << row;

    // Without the station in the other set, nor known years: no comparison, no span.
    const TReportTags plain(lt, UnitSystem::SI, TReportExtras{});
    EXPECT_EQ(plain("compare"), "");
    EXPECT_EQ(plain("pspan"), "");
    EXPECT_EQ(plain("dataset"), "Typical year");
}

TEST(ReportExtras, ShippedTemplateShowsEveryExtra) {
    std::ifstream in(AEROLUNE_TEMPLATE, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string tmpl = ss.str();
    ASSERT_FALSE(tmpl.empty());
    const TWeather lt = LongRecord(30);
    TReportExtras x;
    x.Set = TDataSet::dsLongTerm;
    x.Years = {1991, 2020};
    x.Returns = ReturnValues(lt, &RecordingValue);
    x.Comparison = CompareDataSets(LongRecord(1), lt);
    for (UnitSystem u : {UnitSystem::SI, UnitSystem::IP}) {
        const TReportTags tags(lt, u, x);
        std::vector<std::string> used;
        const std::string page = ExpandTemplate(tmpl, [&](const std::string& t) {
            used.push_back(t);
            return tags(t);
        });
        EXPECT_EQ(page.find("???"), std::string::npos);
        EXPECT_EQ(page.find("-99"), std::string::npos);
        EXPECT_NE(page.find("years (1991\u20132020)"), std::string::npos);
        EXPECT_NE(page.find("Typical year beside long term"), std::string::npos);
        // The comparison's values stand in its own section, the others at their tags.
        for (const auto& v : DesignValues(lt, x)) {
            if (v.Section == "Comparison") continue;
            EXPECT_NE(std::find(used.begin(), used.end(), v.Tag), used.end()) << v.Tag;
        }
    }
}
