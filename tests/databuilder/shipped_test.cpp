// The shipped data set: every row reads back as the viewer reads it and
// passes the builder's checks; the lists agree with the rows.
#include "consistency.h"
#include "inifile.h"
#include "numconv.h"
#include "rowwriter.h"
#include "textsplit.h"
#include "weather.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Reads the seven region files row by row through ParseRow, CheckRow and FormatRow, then holds the
// list files against what the rows contained. The row loop must run first: it fills the set of
// countries and the station count that the later checks compare with.
const std::string Shipped = AEROLUNE_SHIPPED_DATA;

// A file that cannot be opened gives an empty list and no failure here, so callers test for
// existence or emptiness. Binary mode keeps the CR that is checked and then stripped.
std::vector<std::string> Lines(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> out;
    std::string l;
    while (std::getline(in, l)) {
        EXPECT_TRUE(!l.empty() && l.back() == '\r') << file << ": line without CR LF";
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

// Splits at the first '=' only. Without one, find gives npos, npos + 1 wraps to 0 and the whole
// string comes back.
std::string ValueOf(const std::string& keyValue) {
    return keyValue.substr(keyValue.find('=') + 1);
}

} // namespace

TEST(ShippedData, EveryRowParsesTo126ValuesAndPassesTheChecks) {
    std::set<std::string> countries;
    std::size_t stations = 0;
    for (int r = 1; r <= 7; ++r) {
        const std::string file = Shipped + "/region" + std::to_string(r) + ".csv";
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        for (const auto& row : Lines(file)) {
            aerolune::TWeather w;
            ASSERT_EQ(w.ParseRow(row), 0) << row;
            EXPECT_EQ(w.Region, r) << row;
            EXPECT_EQ(aerolune::design::CheckRow(row), std::vector<std::string>{}) << row;
            // The writer gives the row back byte for byte: every column's
            // decimals and missing values as the builder wrote them.
            EXPECT_EQ(aerolune::design::FormatRow(w), row);
            countries.insert(w.Country);
            ++stations;
        }
    }
    // One row per listed station.
    EXPECT_EQ(stations + 1, Lines(Shipped + "/SOURCES.csv").size());

    // The default "" makes a missing name fail the size check.
    const aerolune::TIniFile names(Shipped + "/countries.ini");
    for (const auto& c : countries)
        EXPECT_TRUE(names.ReadString("country", c, "").size() > 0) << c;
    EXPECT_EQ(aerolune::TIniFile(Shipped + "/regions.ini").ReadSection("region").size(), 7u);

    // Each key names a file in Places; its value must be a country seen in the rows.
    const aerolune::TIniFile codes(Shipped + "/Places/country_iso_codes.ini");
    const auto entries = codes.ReadSectionValues("codes");
    EXPECT_FALSE(entries.empty());
    for (const auto& e : entries) {
        EXPECT_TRUE(countries.count(ValueOf(e))) << e;
        const auto places = Lines(Shipped + "/Places/" + e.substr(0, e.find('=')) + ".csv");
        EXPECT_FALSE(places.empty()) << e;
        for (const auto& p : places) {
            const auto f = aerolune::SplitString(p, ',');
            double lat = 0, lon = 0;
            // Stops the test before f[2] and f[3] are read from a short row.
            ASSERT_EQ(f.size(), 4u) << p;
            EXPECT_FALSE(f[0].empty()) << p;
            EXPECT_TRUE(aerolune::TryStrToFloat(f[2], lat) && aerolune::TryStrToFloat(f[3], lon))
                << p;
        }
    }
}
