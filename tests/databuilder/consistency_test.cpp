#include "station.h"
#include "consistency.h"
#include "weather.h"

#include <gtest/gtest.h>

using namespace aerolune::design;

namespace {

// A sound row: the Addis Ababa fixture built as the builder builds it.
std::string SoundRow() {
    const std::string dir = std::string(AEROLUNE_TEST_DATA);
    const auto countries = LoadCountries(dir + "/regions");
    const auto sources = LoadSources(dir + "/epw/SOURCES.csv");
    const std::string name = "ETH_Addis.Ababa-Bole.634500_SWERA.epw.xz";
    TStation s = BuildStation(dir + "/epw/" + name, name, countries, sources);
    s.Row.ProvState = "Addis Ababa";
    return FormatRow(s.Row);
}

std::string WithColumn(const std::string& row, int col, const std::string& value) {
    std::vector<std::string> p;
    aerolune::SplitRow(row, ',', p);
    p[static_cast<std::size_t>(col)] = value;
    std::string out;
    for (const auto& v : p)
        out += (out.empty() ? "" : ",") + v;
    return out;
}

} // namespace

TEST(Consistency, SoundRowPassesAndEachBrokenRuleIsFound) {
    const std::string row = SoundRow();
    EXPECT_TRUE(CheckRow(row).empty());

    struct {
        int col;
        std::string value;
        std::string fault;
    } cases[] = {
        {44, "99.0", "dehumidification humidity ratio 99.0 does not match dew point"},
        {53, "0.1", "humidification humidity ratio 0.1 does not match dew point"},
        {33, "40.0", "design dry bulbs out of order"}, // 1 % above 0.4 %
        {15, "30.0", "design dry bulbs out of order"}, // heating 99 % above cooling
        {14, "-99.9", "a heating or cooling design dry bulb is missing"},
        {32, "40.0", "coincident wet bulb of the cooling dry bulb 40.0 above"},
        {38, "1.0", "coincident dry bulb of the evaporation wet bulb 1.0 below"},
        {45, "-5.0", "coincident dry bulb of the dehumidification dew point -5.0 below"},
        {54, "-60.0", "coincident dry bulb of the humidification dew point -60.0 below"},
        {61, "200.0", "coincident dry bulb of the enthalpy 200.0 above"},
        {67, "45.0", "monthly coincident wet bulb 45.0 above"},   // January
        {113, "-20.0", "monthly coincident dry bulb -20.0 below"}, // December
        {58, "1.0", "daily range of the hottest month 1.0 differs"},
        {13, "13", "hottest month 13 out of range"},
    };
    for (const auto& c : cases) {
        const auto faults = CheckRow(WithColumn(row, c.col, c.value));
        ASSERT_EQ(faults.size(), 1u) << c.col;
        EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
    }
    EXPECT_EQ(CheckRow(row.substr(0, row.rfind(','))),
              std::vector<std::string>{"row has 125 values, not 126"});
}
