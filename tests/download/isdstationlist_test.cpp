// Finding a station of NOAA's list in the download dialog, and the years it
// asks for by default.
#include "isdstationlist.h"

#include <gtest/gtest.h>

using namespace aerolune::download;
using aerolune::design::TIsdStationInfo;

namespace {

TIsdStationInfo Info(const std::string& id, const std::string& name, const std::string& icao, double lat,
                     double lon, int begin, int end) {
    TIsdStationInfo s;
    s.Id = id;
    s.Name = name;
    s.Fips = "US";
    s.Icao = icao;
    s.Latitude = lat;
    s.Longitude = lon;
    s.HasPosition = true;
    s.Begin = begin;
    s.End = end;
    return s;
}

std::vector<std::string> Ids(const std::vector<const TIsdListStation*>& found) {
    std::vector<std::string> ids;
    for (const auto* s : found) ids.push_back(s->Id);
    return ids;
}

} // namespace

TEST(IsdStationList, FoundByNameIcaoWmoOrIdBestFirst) {
    std::map<std::string, TIsdStationInfo> h;
    for (const auto& s : {Info("722590-03927", "DALLAS/FT WORTH INTERNATIONAL AP", "KDFW", 32.897, -97.022, 19730101, 20250528),
                          Info("722580-13960", "DALLAS LOVE FIELD", "KDAL", 32.852, -96.856, 19730101, 20250528),
                          Info("999999-03927", "OLD DALLAS FIELD", "", 32.8, -96.8, 19480101, 19720101),
                          Info("722596-03927", "FORT WORTH MEACHAM", "KFTW", 32.82, -97.36, 19730101, 20250528),
                          Info("A00001-00001", "BIGDALLASVILLE", "", 0, 0, 20000101, 20250101)})
        h[s.Id] = s;
    h["A00001-00001"].HasPosition = false;
    const TIsdStationList list(h);
    EXPECT_EQ(list.ListYear(), 2025);
    const struct {
        const char* Text;
        std::vector<std::string> Ids;
    } cases[] = {
        {"kdfw", {"722590-03927"}},
        {"722590", {"722590-03927"}},            // WMO number as the rows write it
        {"72259", {"722590-03927", "722596-03927"}}, // the WMO index, then ids that start with it
        {"722580-13960", {"722580-13960"}},
        // Name start, then a word of the name, then inside a word; reporting stations first.
        {"dallas", {"722580-13960", "722590-03927", "999999-03927", "A00001-00001"}},
        {"worth", {"722590-03927", "722596-03927"}},
        {"meacham fort", {"722596-03927"}}, // every word, in any order
        {"  ", {}},
        {"zzz", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Ids(list.Find(c.Text, 10)), c.Ids) << c.Text;
    EXPECT_EQ(list.Find("dallas", 2).size(), 2u);
    EXPECT_EQ(list.Find("kdfw", 1)[0]->Name, "Dallas/Ft Worth International AP");
    EXPECT_EQ(list.Find("kdfw", 1)[0]->Wmo, "722590");
    EXPECT_EQ(list.Find("kdfw", 1)[0]->FirstYear, 1973);

    const auto near = list.Nearest(32.85, -96.85, 3); // at Love Field; no position: never listed
    ASSERT_EQ(near.size(), 3u);
    EXPECT_EQ(near[0].first->Id, "722580-13960");
    EXPECT_LT(near[0].second, 1.0);
    EXPECT_EQ(near[1].first->Id, "999999-03927");
    EXPECT_EQ(near[2].first->Id, "722590-03927");
    EXPECT_NEAR(near[2].second, 16.0, 1.0);
    EXPECT_EQ(list.Station("722596-03927")->Icao, "KFTW");
    EXPECT_EQ(list.Station("722596-03928"), nullptr);
}

TEST(IsdStationList, DefaultYearsAreTheLastThirtyCompleteOnes) {
    TIsdListStation s;
    const struct {
        int First, Last, ListYear, ThisYear;
        std::pair<int, int> Years;
    } cases[] = {
        {1973, 2025, 2025, 2026, {1996, 2025}}, // still reporting: up to last year
        {1973, 2025, 2025, 2028, {1998, 2027}}, // an older list: the station counts as reporting
        {2015, 2025, 2025, 2026, {2015, 2025}}, // fewer years held
        {1948, 1972, 2025, 2026, {1948, 1972}}, // stopped: its own last years
        {1930, 1999, 2025, 2026, {1970, 1999}},
        {0, 0, 2025, 2026, {1996, 2025}},       // the list does not say
    };
    for (const auto& c : cases) {
        s.FirstYear = c.First;
        s.LastYear = c.Last;
        EXPECT_EQ(DefaultYears(s, c.ListYear, c.ThisYear), c.Years) << c.First << "-" << c.Last;
    }
}
