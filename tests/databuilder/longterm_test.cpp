#include "inputfile.h"
#include "isdstations.h"
#include "longterm.h"

#include "rowcolumns.h"
#include "vaporel.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>

using namespace aerolune::design;
namespace fs = std::filesystem;

namespace {

const std::string Fixtures = AEROLUNE_ISD_FIXTURES;

// A real year of Dallas/Fort Worth on its local standard time grid (UTC-6),
// screened.
std::vector<THour> DallasYear(int year) {
    const TIsdYear y = ReadIsdLiteFile(Fixtures + "/722590-03927-" + std::to_string(year) + ".gz");
    EXPECT_FALSE(y.Skipped);
    std::vector<TIsdHour> hours = y.Hours;
    auto grid = LocalYearGrid(year, hours, -360);
    ScreenHours(grid);
    return grid;
}

// The value of row column c (14..125) of a record.
double Col(const aerolune::TStationRecord& r, int c) {
    const auto& col = aerolune::RowColumnTable[static_cast<std::size_t>(c)];
    return aerolune::VisitField(r, col.Field, [&](const auto& f) -> double {
        using T = std::remove_cvref_t<decltype(f)>;
        if constexpr (std::is_same_v<T, std::string>)
            return std::nan("");
        else if constexpr (std::is_arithmetic_v<T>)
            return f;
        else
            return f[static_cast<std::size_t>(col.Element)];
    });
}

bool Same(double a, double b, double tol) {
    return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= tol;
}

} // namespace

TEST(LongTerm, OneYearGivesTheTypicalYearValuesAndIdenticalYearsChangeNothing) {
    const auto grid = DallasYear(2018);
    const double P = StandardPressure(166);
    TEpwData epw;
    epw.Hours = grid;
    epw.Years = 1;
    aerolune::TStationRecord typical, a, b;
    ComputeDesignValues(epw, P, typical);

    TLongTermStats one(P, 1, 1);
    one.AddYear(grid, true);
    one.Compute(a);
    EXPECT_EQ(a.Period, 1);
    EXPECT_EQ(a.ColdMonth, typical.ColdMonth);
    EXPECT_EQ(a.HotMonth, typical.HotMonth);
    for (int c = 14; c <= 125; ++c) {
        EXPECT_TRUE(Same(Col(a, c), Col(typical, c), 1e-6))
            << "column " << c << ": " << Col(a, c) << " vs " << Col(typical, c);
    }

    const int n = longterm::MinYearsExtremes;
    TLongTermStats many(P, 1, 1);
    for (int i = 0; i < n; ++i)
        many.AddYear(grid, true);
    many.Compute(b);
    EXPECT_EQ(b.Period, n);
    // The frequency values (not the mean coincident ones: a window widened
    // to hold 10 hours in one year needs less widening in eight).
    const int frequencyColumns[] = {14, 15, 16, 17, 18, 19, 21, 31, 33, 35, 37, 39, 41, 43,
                                    44, 46, 47, 49, 50, 52, 53, 55, 56, 58, 59, 60, 62, 64};
    for (int c : frequencyColumns)
        EXPECT_TRUE(Same(Col(b, c), Col(a, c), 1e-9)) << "column " << c;
    for (int m = 0; m < 12; ++m) {
        for (int c : {66 + 2 * m, 90 + 2 * m, 114 + m})
            EXPECT_TRUE(Same(Col(b, c), Col(a, c), 1e-9)) << "column " << c;
    }
    EXPECT_DOUBLE_EQ(b.ExtremeDB[0], typical.ExtremeDB[0]); // mean of equal maxima
    EXPECT_DOUBLE_EQ(b.ExtremeDB[1], typical.ExtremeDB[1]);
    EXPECT_NEAR(b.ExtremeDB[2], 0.0, 1e-9);
    EXPECT_NEAR(b.ExtremeDB[3], 0.0, 1e-9);
}

TEST(LongTerm, ExtremesAreMeanAndSampleDeviationOfTheAnnualExtremes) {
    const auto y2018 = DallasYear(2018), y2019 = DallasYear(2019);
    auto extremes = [](const std::vector<THour>& g) {
        double hi = -1e9, lo = 1e9;
        for (const auto& h : g)
            if (!std::isnan(h.DryBulb)) hi = std::max(hi, h.DryBulb), lo = std::min(lo, h.DryBulb);
        return std::pair{hi, lo};
    };
    const auto [hi8, lo8] = extremes(y2018);
    const auto [hi9, lo9] = extremes(y2019);
    TLongTermStats s(100);
    for (int i = 0; i < 4; ++i) {
        s.AddYear(y2018, false);
        s.AddYear(y2019, false);
    }
    aerolune::TStationRecord v;
    s.Compute(v);
    // Eight years, four of each: sample sd = |a - b| / 2 * sqrt(8 / 7).
    EXPECT_NEAR(v.ExtremeDB[0], (hi8 + hi9) / 2, 1e-9);
    EXPECT_NEAR(v.ExtremeDB[1], (lo8 + lo9) / 2, 1e-9);
    EXPECT_NEAR(v.ExtremeDB[2], std::fabs(hi8 - hi9) / 2 * std::sqrt(8.0 / 7.0), 1e-9);
    EXPECT_NEAR(v.ExtremeDB[3], std::fabs(lo8 - lo9) / 2 * std::sqrt(8.0 / 7.0), 1e-9);
    // No year counted for humidity: the humidity values stay missing.
    EXPECT_TRUE(std::isnan(v.EvapWBDB[0]));
    EXPECT_TRUE(std::isnan(v.CoolingDBWB[1]));
    EXPECT_FALSE(std::isnan(v.CoolingDBWB[0]));
}

TEST(LongTerm, YearCompletenessFollowsTheThreeFiveRule) {
    // Which hours of which March days carry a dry bulb.
    struct {
        const char* what;
        std::vector<int> missingDays; // March days without any value
        int every;                    // observation every N hours
        bool complete;
    } cases[] = {
        {"hourly, all days", {}, 1, true},
        {"3-hourly synoptic", {}, 3, true},
        {"4-hourly leaves 3-hour blocks empty", {}, 4, false},
        {"5 days missing, 3 in a row", {2, 3, 4, 10, 20}, 1, true},
        {"6 days missing", {2, 4, 6, 8, 10, 12}, 1, false},
        {"4 days in a row", {10, 11, 12, 13}, 1, false},
    };
    for (const auto& c : cases) {
        std::vector<TIsdHour> obs;
        for (long d = DaysFromCivil(2019, 1, 1); d < DaysFromCivil(2020, 1, 1); ++d) {
            int y, m, day;
            CivilFromDays(d, y, m, day);
            if (m == 3 &&
                std::find(c.missingDays.begin(), c.missingDays.end(), day) != c.missingDays.end())
                continue;
            for (int h = 0; h < 24; h += c.every)
                obs.push_back({y, m, day, h, 10.0 + h % 7, 5.0, 0, 0});
        }
        const auto grid = LocalYearGrid(2019, obs, 0);
        const TYearCheck check = CheckYear(grid, ElDryBulb);
        EXPECT_EQ(check.Complete, c.complete) << c.what << ": " << check.Reason();
        if (!c.complete) {
            EXPECT_EQ(check.Month, c.every == 1 ? 3 : 1) << c.what;
        }
    }
}

TEST(LongTerm, LocalTimeGridPutsMidnightAtTheEndOfTheDayBefore) {
    // Denver, UTC-7: 06 UTC on 2 January is 23:00 on 1 January, 07 UTC is
    // midnight (hour 24 of 1 January), 08 UTC is hour 1 of 2 January.
    const std::vector<TIsdHour> obs = {{2019, 1, 2, 6, 1.0, 0, 0, 0},
                                       {2019, 1, 2, 7, 2.0, 0, 0, 0},
                                       {2019, 1, 2, 8, 3.0, 0, 0, 0},
                                       {2019, 1, 1, 6, 9.0, 0, 0, 0}}; // 31 Dec 2018, 23:00
    const auto grid = LocalYearGrid(2019, obs, -420);
    ASSERT_EQ(grid.size(), 8760u);
    auto at = [&](int day, int hour) {
        return grid[static_cast<std::size_t>((day - 1) * 24 + hour - 1)];
    };
    EXPECT_DOUBLE_EQ(at(1, 23).DryBulb, 1.0);
    EXPECT_DOUBLE_EQ(at(1, 24).DryBulb, 2.0);
    EXPECT_EQ(at(1, 24).Day, 1);
    EXPECT_DOUBLE_EQ(at(2, 1).DryBulb, 3.0);
    EXPECT_TRUE(std::isnan(at(1, 6).DryBulb)); // the 2018 hour stays out of 2019

    // India, UTC+5:30: 18:30 UTC is midnight; 19 UTC (00:30) is hour 1.
    const auto india =
        LocalYearGrid(2019, {{2019, 3, 1, 18, 4.0, 0, 0, 0}, {2019, 3, 1, 19, 5.0, 0, 0, 0}}, 330);
    const std::size_t march2 =
        static_cast<std::size_t>(DaysFromCivil(2019, 3, 2) - DaysFromCivil(2019, 1, 1)) * 24;
    EXPECT_DOUBLE_EQ(india[march2 - 1].DryBulb, 4.0); // 1 March, hour 24
    EXPECT_DOUBLE_EQ(india[march2].DryBulb, 5.0);     // 2 March, hour 1
}

TEST(LongTerm, AStationFarFromItsZoneMeridianKeepsItsDays) {
    // A Coruna (8.4 W) keeps Central European Time: UTC+1, where its
    // longitude would say UTC-1. Its 00 UTC reading is 01:00 of the next
    // day, not 23:00 of the day before.
    const auto zones = LoadZoneTab("/usr/share/zoneinfo/zone.tab");
    const std::string zone = ZoneOf(zones, "ES", 43.37, -8.42);
    EXPECT_EQ(zone, "Europe/Madrid");
    const int offset = StandardOffsetMinutes(zone, "/usr/share/zoneinfo");
    EXPECT_EQ(offset, 60);
    EXPECT_EQ(StandardOffsetMinutes("America/Denver", "/usr/share/zoneinfo"),
              -420); // not the summer -360
    EXPECT_EQ(StandardOffsetMinutes("Australia/Sydney", "/usr/share/zoneinfo"), 600);
    EXPECT_THROW(StandardOffsetMinutes("Nowhere/Atlantis", "/usr/share/zoneinfo"), EInputError);

    const auto grid = LocalYearGrid(2019, {{2019, 7, 2, 0, 30.0, 0, 0, 0}}, offset);
    const std::size_t july2 =
        static_cast<std::size_t>(DaysFromCivil(2019, 7, 2) - DaysFromCivil(2019, 1, 1)) * 24;
    EXPECT_DOUBLE_EQ(grid[july2].DryBulb, 30.0);
    EXPECT_EQ(grid[july2].Day, 2);
}

namespace {

// Writes a made-up year file: hourly, dry bulb following the hour of the
// day and the season, no dew point; days of skipMonth from skipFrom to
// skipTo have no lines.
std::string WriteYear(const fs::path& dir, int year, int skipMonth = 0, int skipFrom = 0,
                      int skipTo = 0, double shift = 0) {
    const std::string p = (dir / ("123450-99999-" + std::to_string(year) + ".gz")).string();
    gzFile f = gzopen(p.c_str(), "wb");
    for (long d = DaysFromCivil(year, 1, 1); d < DaysFromCivil(year + 1, 1, 1); ++d) {
        int y, m, day;
        CivilFromDays(d, y, m, day);
        if (m == skipMonth && day >= skipFrom && day <= skipTo) continue;
        for (int h = 0; h < 24; ++h) {
            const int db = static_cast<int>(std::lround(
                10 * (15 + shift - 10 * std::cos((m - 1) * 0.5236) + 4 * std::sin(h * 0.2618))));
            char b[80];
            std::snprintf(b, sizeof b, "%04d %02d %02d %02d%6d%6d%6d%6d%6d%6d%6d%6d\n", y, m, day,
                          h, db, -9999, -9999, 180, 30, -9999, -9999, -9999);
            gzputs(f, b);
        }
    }
    gzclose(f);
    return p;
}

} // namespace

TEST(LongTerm, AYearWithAShortMonthIsLeftOutAndTheRestKept) {
    const fs::path dir = fs::temp_directory_path() / "longterm_test_station";
    fs::create_directories(dir);
    std::vector<TIsdYearFile> files = {
        {2018, WriteYear(dir, 2018, 0, 0, 0, 2.0)},
        {2015, WriteYear(dir, 2015)},
        {2016,
         WriteYear(dir, 2016, 3, 10, 20, 20.0)}, // March short; a hot year that must not count
        {2017, WriteYear(dir, 2017, 0, 0, 0, 1.0)},
    };
    aerolune::TStationRecord row;
    row.StdP = 101.325;
    const TLongTermResult r = ComputeLongTerm(files, 0, row);
    fs::remove_all(dir);
    EXPECT_EQ(r.Years, (std::vector<int>{2015, 2017, 2018}));
    EXPECT_EQ(r.FirstYear(), 2015);
    EXPECT_EQ(r.LastYear(), 2018);
    EXPECT_EQ(row.Period, 3);
    ASSERT_EQ(r.LeftOut.size(), 1u);
    EXPECT_EQ(r.LeftOut[0].first, 2016);
    EXPECT_NE(r.LeftOut[0].second.find("month 3 has 11 days"), std::string::npos)
        << r.LeftOut[0].second;
    EXPECT_EQ(r.HumidityYears, 0);
    EXPECT_TRUE(r.Errors.empty());
    // The hottest hour of the kept years: 15 + 2 + 10 + 4 (July, 2018).
    EXPECT_LT(row.CoolingDBWB[0], 31.05);
    EXPECT_GT(row.CoolingDBWB[0], 30.0);
    // Fewer years than the extremes need, no dew points: both stay missing.
    EXPECT_TRUE(std::isnan(row.ExtremeDB[0]));
    EXPECT_TRUE(std::isnan(row.DehDPDBHR[0]));
    EXPECT_EQ(r.Screen.Hours, 3u * 8760u);
}

// The compiled zone files are read directly (the viewer computes off its
// user-interface thread, where setting TZ would race with local time): every
// zone of the system's database gives what the C library's local time gives,
// and a file compiled slim, whose 2019 rests on its closing rule, too.
TEST(LongTerm, StandardOffsetsReadFromTheZoneFilesMatchTheCLibrary) {
    const std::string dir = "/usr/share/zoneinfo";
    auto viaLocalTime = [&](const std::string& zone) {
        setenv("TZ", (":" + dir + "/" + zone).c_str(), 1);
        tzset();
        long least = 1L << 30;
        for (const std::time_t t : {std::time_t{1547553600}, std::time_t{1563192000}}) {
            std::tm local{};
            localtime_r(&t, &local);
            least = std::min(least, local.tm_gmtoff);
        }
        unsetenv("TZ");
        tzset();
        return static_cast<int>(least / 60);
    };
    int zones = 0;
    for (const auto& z : LoadZoneTab(dir + "/zone.tab")) {
        EXPECT_EQ(StandardOffsetMinutes(z.Name, dir), viaLocalTime(z.Name)) << z.Name;
        ++zones;
    }
    EXPECT_GT(zones, 300);

    char t[] = "/tmp/aerolune-zic-XXXXXX";
    const fs::path tmp = mkdtemp(t);
    std::ofstream(tmp / "zones") << "Rule U 2007 max - Mar Sun>=8 2:00 1:00 D\n"
                                    "Rule U 2007 max - Nov Sun>=1 2:00 0 S\n"
                                    "Rule A 2008 max - Apr Sun>=1 2:00s 0 S\n"
                                    "Rule A 2008 max - Oct Sun>=1 2:00s 1:00 D\n"
                                    "Zone Test/North -5:00 U E%sT\n"
                                    "Zone Test/South 10:00 A AE%sT\n"
                                    "Zone Test/India 5:30 - IST\n";
    ASSERT_EQ(std::system(("zic -b slim -d " + (tmp / "out").string() + " " +
                           (tmp / "zones").string())
                              .c_str()),
              0);
    const std::string out = (tmp / "out").string();
    EXPECT_EQ(StandardOffsetMinutes("Test/North", out), -300);
    EXPECT_EQ(StandardOffsetMinutes("Test/South", out), 600);
    EXPECT_EQ(StandardOffsetMinutes("Test/India", out), 330);
    std::ofstream(tmp / "out" / "Test" / "Broken") << "TZif2 cut short";
    EXPECT_THROW(StandardOffsetMinutes("Test/Broken", out), EInputError);
    fs::remove_all(tmp);
}
