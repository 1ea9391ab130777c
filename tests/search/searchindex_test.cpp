#include "fixture.h"
#include "searchindex.h"
#include "weather.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

TEST(IndexRanks, AStationsOwnWmoNumberBeforeNamesThatStartWithIt) {
    TSearchIndex index;
    index.Add(6, 1, "105170 East", "", "", "2");
    index.Add(6, 2, "105170 West", "", "", "105170"); // a name that starts with its own number
    index.Add(6, 3, "105170", "", "", "3");
    EXPECT_EQ(Names(index.Find("105170", 10)),
              (std::vector<std::string>{"105170", "105170 West", "105170 East"}));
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

TEST(UpperCase, UnicodeCaseMappingNotJustAToZ) {
    const std::pair<std::string, std::string> cases[] = {
        {"K\xC3\xB6ln", "K\xC3\x96LN"},             // Köln -> KÖLN
        {"\xC3\xA5lesund", "\xC3\x85LESUND"},       // ålesund -> ÅLESUND
        {"\xC5\x82\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\x93" "D\xC5\xB9"}, // łódź -> ŁÓDŹ
        {"stra\xC3\x9F" "e", "STRA\xE1\xBA\x9E" "E"}, // ß: the capital ẞ, one for one
        {"K\xF6ln", "K\xC3\x96LN"},                 // Latin-1 bytes
        {"cape town 1", "CAPE TOWN 1"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(UpperCase(in), out) << in;
}

namespace {
// Places around two stations 100 km apart on the equator.
class Places : public ::testing::Test {
  protected:
    void SetUp() override {
        index.Add(1, 1, "West AP", "", "Alpha", "100001", 0.0, 0.0);
        index.Add(1, 2, "East AP", "", "Alpha", "100002", 0.0, 0.8993);
        index.Add(1, 3, "Nowhere", "", "Alpha", "100003"); // no position
        index.AddPlace("Bonnville", "North", "Alpha", 0.0, 0.8);
        index.AddPlace("Bonn", "South", "Alpha", 0.0, 0.1);
        index.AddPlace("Old Bonn", "South", "Alpha", 0.0, 0.45);
        index.AddPlace("K\xC3\xB6ln", "", "Alpha", 0.0, 0.2);
    }
    std::vector<std::string> Found(const char* text, std::size_t limit = 5) const {
        std::vector<std::string> names;
        for (const auto& hit : index.FindPlaces(text, limit, 1))
            names.push_back(hit.Place->Name);
        return names;
    }
    TSearchIndex index;
};
} // namespace

TEST_F(Places, WholeNameThenNameStartThenWordStart) {
    EXPECT_EQ(Found("bonn"), (std::vector<std::string>{"Bonn", "Bonnville", "Old Bonn"}));
    EXPECT_EQ(Found("BONNV"), (std::vector<std::string>{"Bonnville"}));
    EXPECT_EQ(Found("koln"), (std::vector<std::string>{"K\xC3\xB6ln"}));
    EXPECT_EQ(Found("bonn", 2), (std::vector<std::string>{"Bonn", "Bonnville"}));
    EXPECT_TRUE(Found("onn").empty()); // inside a word is no start
    EXPECT_TRUE(Found("b").empty());   // one letter lists too much to help
    EXPECT_TRUE(Found("cologne").empty());
}

TEST_F(Places, EachPlaceWithItsNearestStationsAndDistances) {
    const auto hits = index.FindPlaces("bonn", 3, 2);
    ASSERT_EQ(hits.size(), 3u);
    // Bonn lies 0.1 degree (11.1 km) east of West AP, 88.9 km from East AP;
    // a station without a position is never the nearest.
    ASSERT_EQ(hits[0].Nearest.size(), 2u);
    EXPECT_EQ(hits[0].Nearest[0].first->Station, "West AP");
    EXPECT_NEAR(hits[0].Nearest[0].second, 11.12, 0.01);
    EXPECT_EQ(hits[0].Nearest[1].first->Station, "East AP");
    EXPECT_NEAR(hits[0].Nearest[1].second, 88.88, 0.01);
    EXPECT_EQ(hits[1].Nearest[0].first->Station, "East AP"); // Bonnville
    // The distances are those of the nearest-station search.
    EXPECT_DOUBLE_EQ(hits[0].Nearest[0].second, GreatCircleKm(0.0, 0.1, 0.0, 0.0));
}

TEST(PlaceFiles, ListedCountriesWithPositionsOnly) {
    testfx::TempDataDir dir;
    const auto places = dir.root / "Data" / "Places";
    std::filesystem::create_directories(places);
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(places / name, std::ios::binary) << text;
    };
    write("country_iso_codes.ini", "[codes]\r\nAL=Alpha\r\nBE=Beta\r\n../x=Escape\r\nMI=Missing\r\n");
    write("AL.csv", "Aach,BW,47.84,8.85\r\nNo position,BW\r\nBad,BW,north,8\r\n");
    write("BE.csv", "Bonn,NRW, 50.73, 7.10\r\n");
    write("../x.csv", "Outside,X,1,2\r\n");
    TSearchIndex index;
    index.LoadPlaceFiles(places.string() + "/");
    EXPECT_EQ(index.PlaceCount(), 2u);
    const auto hits = index.FindPlaces("bonn", 5, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Place->Country, "Beta");
    EXPECT_EQ(hits[0].Place->Division, "NRW");
    EXPECT_DOUBLE_EQ(hits[0].Place->Latitude, 50.73);
    EXPECT_TRUE(index.FindPlaces("outside", 5, 0).empty());
}
