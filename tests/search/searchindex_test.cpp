#include "fixture.h"
#include "searchindex.h"
#include "weather.h"

#include <gtest/gtest.h>

using namespace aerolune;

namespace {

std::vector<std::string> Names(const std::vector<const TStationRef*>& hits) {
    std::vector<std::string> names;
    for (const auto* h : hits)
        names.push_back(h->Station);
    return names;
}

class Index : public ::testing::Test {
  protected:
    void SetUp() override {
        int row = 0;
        auto add = [&](const char* name, const char* prov, const char* country, const char* wmo) {
            index.Add(4, ++row, name, prov, country, wmo);
        };
        add("Montr\xC3\xA9"
            "al Int'l",
            "Qu\xC3\xA9"
            "bec",
            "Canada", "716270");
        add("K\xC3\xB6ln Bonn AP", "North Rhine-Westphalia", "Germany", "105130");
        add("Bonn Hangelar", "North Rhine-Westphalia", "Germany", "105170");
        add("Lisbonne", "Lisboa", "Portugal", "085360");
        add("Mont Joli", "Quebec", "Canada", "717180");
        add("Saint-Mont", "Occitanie", "France", "071000");
        add("Lamont", "Oklahoma", "United States", "723550");
        add("Helena", "Montana", "United States", "727720");
        add("Caf\xE9", "", "Fran\xE7"
                           "e",
            "071010"); // Latin-1 bytes
    }
    TSearchIndex index;
};

} // namespace

TEST(FoldForSearch, CaseAndAccentsGo) {
    const std::pair<std::string, std::string> cases[] = {
        {"Montr\xC3\xA9"
         "al",
         "montreal"},
        {"K\xC3\x96LN", "koln"},
        {"Stra\xC3\x9F"
         "e",
         "strasse"},
        {"Caf\xE9", "cafe"}, // Latin-1
        {"S\xC3\xA3o Paulo", "sao paulo"},
        {"716270", "716270"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FoldForSearch(in), out) << in;
}

TEST_F(Index, FindsWithoutCaseOrAccents) {
    EXPECT_EQ(Names(index.Find("montreal", 10)), std::vector<std::string>{"Montr\xC3\xA9"
                                                                          "al Int'l"});
    EXPECT_EQ(Names(index.Find("KOLN", 10)), std::vector<std::string>{"K\xC3\xB6ln Bonn AP"});
    EXPECT_EQ(Names(index.Find("k\xC3\xB6ln", 10)).size(), 1u);
    // A Latin-1 text comes back as UTF-8.
    ASSERT_EQ(index.Find("cafe", 10).size(), 1u);
    EXPECT_EQ(index.Find("cafe", 10)[0]->Country, "Fran\xC3\xA7"
                                                  "e");
}

TEST_F(Index, RanksStartThenWordStartThenInsideThenPlace) {
    EXPECT_EQ(Names(index.Find("bonn", 10)),
              (std::vector<std::string>{"Bonn Hangelar", "K\xC3\xB6ln Bonn AP", "Lisbonne"}));
    EXPECT_EQ(Names(index.Find("mont", 10)),
              (std::vector<std::string>{"Mont Joli", "Montr\xC3\xA9"
                                                     "al Int'l",
                                        "Saint-Mont", "Lamont", "Helena"}));
    EXPECT_EQ(Names(index.Find("mont", 2)).size(), 2u);
}

TEST_F(Index, WmoNumbersAndSeveralWords) {
    EXPECT_EQ(Names(index.Find("105170", 10)), std::vector<std::string>{"Bonn Hangelar"});
    EXPECT_EQ(Names(index.Find("1051", 10)),
              (std::vector<std::string>{"Bonn Hangelar", "K\xC3\xB6ln Bonn AP"}));
    // Words may come from different fields and in any order.
    EXPECT_EQ(Names(index.Find("bonn koln", 10)), std::vector<std::string>{"K\xC3\xB6ln Bonn AP"});
    EXPECT_EQ(Names(index.Find("joli canada", 10)), std::vector<std::string>{"Mont Joli"});
    EXPECT_TRUE(index.Find("hangelar portugal", 10).empty());
    EXPECT_TRUE(index.Find("", 10).empty());
    EXPECT_TRUE(index.Find(" - ' ", 10).empty());
    EXPECT_TRUE(index.Find("xyz", 10).empty());
}

TEST(IndexRanks, ANameThatStartsWithTheTextBeforeALaterWordThatDoes) {
    // In name order the later word's station would come first.
    TSearchIndex index;
    index.Add(6, 1, "Aachen Bonn", "North Rhine-Westphalia", "Germany", "105010");
    index.Add(6, 2, "Bonn Hangelar", "North Rhine-Westphalia", "Germany", "105170");
    EXPECT_EQ(Names(index.Find("bonn", 10)),
              (std::vector<std::string>{"Bonn Hangelar", "Aachen Bonn"}));
}

TEST_F(Index, AWmoNumberMatchesOnlyFromItsStart) {
    EXPECT_TRUE(index.Find("5170", 10).empty()); // inside 105170
    EXPECT_TRUE(index.Find("170", 10).empty());
    EXPECT_EQ(Names(index.Find("10517", 10)), std::vector<std::string>{"Bonn Hangelar"});
}

TEST(IndexFiles, RowsLeadTheCursorToTheStation) {
    testfx::TempDataDir dir;
    for (int r = 1; r <= 7; ++r)
        dir.WriteStations(r, 3);
    TSearchIndex index;
    index.LoadRegionFiles();
    EXPECT_EQ(index.Size(), 21u);
    for (const char* name : {"R5S2", "R7S3", "R1S1"}) {
        const auto hits = index.Find(name, 1);
        ASSERT_EQ(hits.size(), 1u) << name;
        TWeather w;
        w.SetRegion(hits[0]->Region);
        w.LoadStation(hits[0]->RecNo);
        EXPECT_EQ(w.Station, name);
    }
    std::filesystem::remove(dir.root / "Data" / "region3.csv");
    EXPECT_ANY_THROW(index.LoadRegionFiles());
    index.LoadRegionFiles(true); // the window's start-up: what can be read
    EXPECT_EQ(index.Size(), 18u);
    EXPECT_TRUE(index.Find("R3S1", 5).empty());
    EXPECT_EQ(index.Find("R4S1", 5).size(), 1u);
}
