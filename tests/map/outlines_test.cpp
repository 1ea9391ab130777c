#include "outlines.h"
#include "topology.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace aerolune;

namespace {

// Two squares side by side sharing the arc x = 1 (arc 1), quantized with a
// transform: arc 0 runs from (1,0) down the left square's other sides to
// (1,1); arc 1 from (1,1) to (1,0); arc 2 around the right square.
const char* const TwoCountries = R"({
  "type": "Topology",
  "transform": {"scale": [0.5, 0.25], "translate": [10, -20]},
  "objects": {
    "countries": {"type": "GeometryCollection", "geometries": [
      {"type": "Polygon", "arcs": [[0, 1]], "properties": {"name": "West"}},
      {"type": "MultiPolygon", "arcs": [[[-2, 2]]], "properties": {"name": "East"}}
    ]},
    "land": {"type": "GeometryCollection", "geometries": [
      {"type": "Polygon", "arcs": [[0, 1]]}
    ]}
  },
  "arcs": [
    [[2, 0], [-2, 0], [0, 4], [2, 0]],
    [[2, 4], [0, -4]],
    [[2, 4], [2, 0], [0, -4], [-2, 0]]
  ]
})";

std::vector<float> Pts(std::initializer_list<float> v) { return v; }

} // namespace

TEST(Topology, StitchesRingsFromArcsAndKeepsSharedBordersOnce) {
    const auto rings = TopologyRings(TwoCountries, "land");
    ASSERT_EQ(rings.size(), 1u);
    // (2,0) (0,0) (0,4) (2,4) then arc 1 without its first point: (2,0);
    // x = 10 + 0.5 i, y = -20 + 0.25 j.
    EXPECT_EQ(rings[0].Points, Pts({11, -20, 10, -20, 10, -19, 11, -19, 11, -20}));
    EXPECT_EQ(rings[0].West, 10);
    EXPECT_EQ(rings[0].North, -19);

    // The right square walks arc 1 backwards, (2,0) (2,4), then arc 2 on.
    const auto countries = TopologyRings(TwoCountries, "countries");
    ASSERT_EQ(countries.size(), 2u);
    EXPECT_EQ(countries[1].Points,
              Pts({11, -20, 11, -19, 12, -19, 12, -20, 11, -20}));

    const auto borders = TopologySharedArcs(TwoCountries, "countries");
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_EQ(borders[0].Points, Pts({11, -19, 11, -20}));

    EXPECT_THROW(TopologyRings(TwoCountries, "lakes"), std::runtime_error);
    EXPECT_THROW(TopologyRings(R"({"type":"Topology","objects":{"land":{"type":"Polygon",
                 "arcs":[[7]]}},"arcs":[]})", "land"), std::runtime_error);
}

TEST(Outlines, FileKeepsThePlacesToATenThousandthOfADegree) {
    TWorldOutlines w;
    TOutline ring;
    ring.Add(-179.99994, 89.5);
    ring.Add(179.12346, -89.99);
    ring.Add(0.00004, -0.00006);
    w.Coarse.Land.push_back(ring);
    w.Detail.Borders.push_back(ring);
    w.Detail.Borders.emplace_back();
    const TWorldOutlines back = DecodeOutlines(EncodeOutlines(w));
    ASSERT_EQ(back.Coarse.Land.size(), 1u);
    EXPECT_TRUE(back.Coarse.Borders.empty());
    EXPECT_TRUE(back.Detail.Land.empty());
    ASSERT_EQ(back.Detail.Borders.size(), 2u);
    EXPECT_EQ(back.Detail.Borders[1].size(), 0u);
    const auto& p = back.Detail.Borders[0].Points;
    const double want[] = {-179.9999, 89.5, 179.1235, -89.99, 0, -0.0001};
    ASSERT_EQ(p.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(p[i], want[i], 2e-5) << i;
    EXPECT_FLOAT_EQ(back.Detail.Borders[0].East, 179.1235f);
}

TEST(Outlines, DamagedDataAreRejectedNotRead) {
    TWorldOutlines w;
    TOutline line;
    line.Add(10, 20);
    line.Add(11, 21);
    w.Coarse.Land.push_back(line);
    const std::string good = EncodeOutlines(w);
    std::string longer = good;
    longer += '\0';
    std::string huge = good.substr(0, 8) + std::string("\xff\xff\xff\xff\x0f", 5);
    std::string outside = good.substr(0, 8) + std::string("\x01\x01", 2);
    // One point at 0 degrees east and 100 north: zigzag 2,000,000 as LEB128.
    outside += std::string("\x00\x80\x89\x7a", 4) + std::string(6, '\0');
    // One point a step of -2^63 east (zigzag 2^64 - 1): as far out as can be.
    const std::string farthest = good.substr(0, 8) + std::string("\x01\x01", 2) +
                                 std::string(9, '\xff') + std::string("\x01", 1) +
                                 std::string(4, '\0');
    const std::string cases[] = {"", "AEMAP\x02\r\n", good.substr(0, good.size() - 1), longer,
                                 huge, outside, good.substr(0, 8) + std::string(11, '\xff'),
                                 farthest};
    for (const std::string& bytes : cases)
        EXPECT_THROW(DecodeOutlines(bytes), EOutlineError) << bytes.size();
    EXPECT_NO_THROW(DecodeOutlines(good));
    EXPECT_THROW(ReadOutlines("/nonexistent/world.map"), EOutlineError);
}

TEST(Outlines, ShippedFileHoldsBothLevels) {
    const TWorldOutlines w = ReadOutlines(AEROLUNE_SOURCE_DIR "/data/Map/world.map");
    EXPECT_GT(w.Coarse.Land.size(), 100u);
    EXPECT_GT(w.Detail.Land.size(), w.Coarse.Land.size());
    EXPECT_GT(w.Coarse.Borders.size(), 100u);
    EXPECT_GT(w.Detail.Borders.size(), 100u);
}

TEST(Topology, RingsAndLinesAcrossTheDateLineAreMadeDrawable) {
    auto outline = [](std::initializer_list<std::pair<double, double>> pts) {
        TOutline o;
        for (auto [x, y] : pts)
            o.Add(x, y);
        return o;
    };
    // An island from 178 E to 178 W: unwrapped to 178 .. 182, and a copy
    // shifted to -182 .. -178.
    const auto island = SplitAtDateLine(
        {outline({{178, -16}, {-178, -16}, {-178, -18}, {178, -18}, {178, -16}})});
    ASSERT_EQ(island.size(), 2u);
    EXPECT_EQ(island[0].Points, Pts({-182, -16, -178, -16, -178, -18, -182, -18, -182, -16}));
    EXPECT_EQ(island[1].Points, Pts({178, -16, 182, -16, 182, -18, 178, -18, 178, -16}));
    // A ring round the south pole is closed along the pole.
    const auto polar = SplitAtDateLine(
        {outline({{-180, -70}, {0, -65}, {179, -70}, {-180, -70}})});
    ASSERT_EQ(polar.size(), 1u);
    EXPECT_EQ(polar[0].Points, Pts({-180, -70, 0, -65, 179, -70, 180, -70, 180, -90, -180, -90}));
    // A ring that stays on one side is kept as it is.
    const TOutline plain = outline({{10, 10}, {20, 10}, {20, 20}, {10, 10}});
    EXPECT_EQ(SplitAtDateLine({plain})[0].Points, plain.Points);

    const auto lines = BreakAtDateLine({outline({{170, 60}, {179, 61}, {-179, 62}, {-170, 63}})});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Points, Pts({170, 60, 179, 61}));
    EXPECT_EQ(lines[1].Points, Pts({-179, 62, -170, 63}));
}
