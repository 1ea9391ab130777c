#include "designvalues.h"
#include "fixture.h"
#include "pageproducer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace aerolune;

namespace {

// A record with every value set, then a few marked missing.
TWeather Record() {
    TWeather w;
    EXPECT_EQ(w.ParseRow(testfx::Row(4, "Canada", "A&B <x>", "716270", 45.47, -73.75)), 0);
    w.CoolingDBWB[0] = 29.4;
    w.CoolingDBWB[1] = 22.0;
    w.StdP = 101.325;
    w.EnthalpyDB[0] = 69.3;
    w.DehDPDBHR[1] = 16.3;
    w.ExtremeDB[2] = MissingReal;
    w.ExtremeWS[0] = MissingReal;
    w.Elevation = MissingInt;
    return w;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TEST(ReportTags, DesignedTagsStayAsTheyWere) {
    const TWeather w = Record();
    for (UnitSystem u : {UnitSystem::SI, UnitSystem::IP}) {
        EXPECT_EQ(ReportTag(w, "stn", u), "A&amp;B &lt;x&gt;, Prov A&amp;B &lt;x&gt;");
        EXPECT_EQ(ReportTag(w, "lat", u), "45.5");
        EXPECT_EQ(ReportTag(w, "dln", u), "West");
        EXPECT_EQ(ReportTag(w, "dbc", u), "29.4"); // SI in either system
        EXPECT_EQ(ReportTag(w, "wsx", u), "-99.9");
        EXPECT_EQ(ReportTag(w, "alt", u), "-99");
        EXPECT_EQ(ReportTag(w, "Stn", u), "???");
        EXPECT_EQ(ReportTag(w, "foo", u), "???");
    }
}

TEST(ReportTags, ValuesInEitherSystemAndMissingAsDash) {
    const TWeather w = Record();
    struct Case {
        const char* tag;
        const char* si;
        const char* ip;
    } cases[] = {
        {"c04db", "29.4", "84.9"},
        {"c04wb", "22.0", "71.6"},
        {"stdp", "101.325", "14.696"},
        {"en04", "69.3", "37.5"},
        {"de04hr", "16.3", "114.1"},
        {"name", "A&amp;B &lt;x&gt;", "A&amp;B &lt;x&gt;"},
        {"latitude", "45.47° N", "45.47° N"},
        {"longitude", "73.75° W", "73.75° W"},
        {"coldm", "January", "January"},
        {"xdbmaxsd", "&ndash;<sup>*</sup>", "&ndash;<sup>*</sup>"},
        {"xws1", "&ndash;<sup>*</sup>", "&ndash;<sup>*</sup>"},
        {"elev", "&ndash;<sup>*</sup>", "&ndash;<sup>*</sup>"},
        {"u_t", "°C", "°F"},
        {"u_p", "kPa", "psia"},
        {"u_ws", "m/s", "mph"},
        {"units", "SI", "IP"},
        {"mh1", "Jan", "Jan"},
        {"mk1", "coldest", "coldest"},
        {"mk7", "hottest", "hottest"},
        {"mc7", "hot", "hot"},
        {"mk2", "", ""},
        {"mh13", "???", "???"},
        {"mdb013", "???", "???"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportTag(w, c.tag, UnitSystem::SI), c.si) << c.tag;
        EXPECT_EQ(ReportTag(w, c.tag, UnitSystem::IP), c.ip) << c.tag;
    }
    EXPECT_NE(ReportTag(w, "note", UnitSystem::SI).find("not available"), std::string::npos);
    TWeather complete;
    complete.ParseRow(testfx::Row(4, "Canada", "Full", "1"));
    EXPECT_EQ(ReportTag(complete, "note", UnitSystem::SI), "");
}

// Ranges and standard deviations are temperature differences (K to degF
// without the 32), and each deviation stands in its own line.
TEST(ReportTags, DifferencesConvertAsDifferencesInTheirOwnLines) {
    TWeather w = Record();
    w.HotMonthRange = 10;
    w.DailyRange[0] = 5;
    w.ExtremeDB[2] = 1.5; // of the maxima
    w.ExtremeDB[3] = 2.5; // of the minima
    const struct {
        const char* tag;
        const char* si;
        const char* ip;
    } cases[] = {
        {"hmr", "10.0", "18.0"},
        {"mdr1", "5.0", "9.0"},
        {"xdbmaxsd", "1.5", "2.7"},
        {"xdbminsd", "2.5", "4.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportTag(w, c.tag, UnitSystem::SI), c.si) << c.tag;
        EXPECT_EQ(ReportTag(w, c.tag, UnitSystem::IP), c.ip) << c.tag;
    }
    const std::string tsv = DesignValuesTsv(w, UnitSystem::IP);
    EXPECT_NE(tsv.find("\nExtreme annual dry bulb, standard deviation of minima\t4.5\t"),
              std::string::npos);
}

// The shipped template uses only tags that give a value, and shows no marker.
TEST(ReportTags, ShippedTemplateIsComplete) {
    const std::string tmpl =
        ReadFile(AEROLUNE_TEMPLATE);
    ASSERT_FALSE(tmpl.empty());
    const TWeather w = Record();
    for (UnitSystem u : {UnitSystem::SI, UnitSystem::IP}) {
        const TReportTags tags(w, u);
        std::vector<std::string> used;
        const std::string page = ExpandTemplate(tmpl, [&](const std::string& t) {
            used.push_back(t);
            return tags(t);
        });
        EXPECT_EQ(page.find("???"), std::string::npos);
        EXPECT_EQ(page.find("-99"), std::string::npos);
        // Every value of the record has its place on the page.
        for (const auto& v : DesignValues(w))
            EXPECT_NE(std::find(used.begin(), used.end(), v.Tag), used.end()) << v.Tag;
        EXPECT_NE(page.find(u == UnitSystem::SI ? "29.4" : "84.9"), std::string::npos);
    }
}

TEST(DesignValuesTsv, LabelValueUnitRows) {
    TWeather w = Record();
    w.Station = "Tab\there";
    const std::string tsv = DesignValuesTsv(w, UnitSystem::IP);
    std::istringstream in(tsv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Design value\tValue\tUnit");
    int rows = 0;
    while (std::getline(in, line)) {
        ++rows;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    }
    EXPECT_EQ(static_cast<std::size_t>(rows), DesignValues(w).size());
    EXPECT_NE(tsv.find("\nStation\tTab here\t\n"), std::string::npos);
    EXPECT_NE(tsv.find("\nCooling dry bulb 0.4 %\t84.9\t°F\n"), std::string::npos);
    EXPECT_NE(tsv.find("\nStandard pressure at elevation\t14.696\tpsia\n"), std::string::npos);
    EXPECT_NE(tsv.find("\nExtreme wind speed 1 %\t\tnot available for this station\n"),
              std::string::npos);
    EXPECT_EQ(tsv.find("-99"), std::string::npos);
    EXPECT_NE(DesignValuesTsv(w, UnitSystem::SI).find("\nCooling dry bulb 0.4 %\t29.4\t°C\n"),
              std::string::npos);
}

TEST(SourceLine, FromTheSourcesList) {
    testfx::TempDataDir dir;
    const auto file = (dir.root / "SOURCES.csv").string();
    std::ofstream(file) << "region,country,station,wmo,file,source,licence,origin\r\n"
                        << "4,Canada,X,716270,f.epw,CWEC,Open licence; attribution,https://x\r\n";
    EXPECT_EQ(SourceLine(file, "716270"), "Source: CWEC; licence: Open licence; attribution");
    EXPECT_EQ(SourceLine(file, "999"), "");
    EXPECT_EQ(SourceLine(file, ""), "");
    EXPECT_EQ(SourceLine((dir.root / "none.csv").string(), "716270"), "");
}
