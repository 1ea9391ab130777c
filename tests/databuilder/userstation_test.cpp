// A weather file of the user's made into a station: the fixture files give
// their shipped rows whether plain, xz-compressed or zipped; what the file
// lacks stays unknown until chosen; bad files are refused with the reason.
#include "inputfile.h"
#include "synthetic.h"
#include "userstation.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace aerolune::design;
namespace fs = std::filesystem;

namespace {

// Builds weather files in a temporary directory, some from the fixtures and some synthetic, and
// runs them through ComputeUserStation with the shipped country tables. Good files are judged by
// the resulting row, its period and its unknown fields, bad ones by the text of the exception. The
// helpers write plain files and zip archives, and the fixture class holds the tables and the
// directory that a test's computations share.
const std::string Fixtures = AEROLUNE_TEST_DATA;
const std::string Shipped = AEROLUNE_SHIPPED_DATA;

// Owns one directory for its lifetime: paths from Write are valid only while the object lives.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the X's in place, so the template has to be a writable array.
        char t[] = "/tmp/aerolune-userstation-XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path Write(const std::string& name, const std::string& bytes) const {
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before its path is returned.
        std::ofstream(path / name, std::ios::binary) << bytes;
        return path / name;
    }
    fs::path path;
};

// A zip archive of the named members.
fs::path Zip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& members) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    for (const auto& [name, bytes] : members) {
        // With 0 as last argument libzip neither copies nor frees the bytes. It reads them in
        // zip_close, so they must outlive the loop; they do, being references into members.
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        EXPECT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE), 0);
    }
    // The archive is written to disk only here.
    EXPECT_EQ(zip_close(z), 0);
    return file;
}

std::set<std::string> ShippedRows() {
    std::set<std::string> rows;
    for (int r = 1; r <= 7; ++r) {
        std::ifstream in(Shipped + "/region" + std::to_string(r) + ".csv", std::ios::binary);
        // The comparison yields 0 or 1, so exactly one trailing CR is cut and other lines stay
        // whole.
        for (std::string l; std::getline(in, l);)
            rows.insert(l.substr(0, l.size() - (!l.empty() && l.back() == '\r')));
    }
    return rows;
}

// Hours of whole years with made-up values the screening keeps; the calendar
// year of each month from yearOf.
std::string Years(int years, const std::function<int(int year, int month)>& yearOf,
                  const std::string& location = {}, bool leap = false) {
    std::vector<synth::Hour> hours;
    // Runs on across days, months and years, so the sine waves do not restart. Dry bulbs stay
    // within 15.7 to 24.3 and dew points within 11.6 to 12.4, which keeps the dew point below the
    // dry bulb in every hour.
    int i = 0;
    for (int y = 0; y < years; ++y)
        for (int m = 1; m <= 12; ++m) {
            // leap applies to every year of the file; it is not derived from the years that yearOf
            // returns.
            const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            for (int d = 1; d <= days[m - 1]; ++d)
                for (int h = 1; h <= 24; ++h, ++i)
                    hours.push_back({yearOf(y, m), m, d, h,
                                     20 + 4 * std::sin(i * 0.26) + 0.3 * std::sin(i * 1.7),
                                     12 + 0.4 * std::sin(i * 0.7), 90, 3 + std::sin(i * 0.3)});
        }
    std::string text = synth::Epw(hours);
    // Replaces the first line up to its CR, so the line end survives.
    if (!location.empty()) text.replace(0, text.find('\r'), location);
    return text;
}

// GoogleTest constructs a new object for each test, so every test gets its own directory and
// freshly loaded tables.
class UserStationTest : public ::testing::Test {
  protected:
    TUserStation Compute(const fs::path& p, const TProgressFn& progress = {}) {
        return ComputeUserStation(p.string(), countries, divisions, progress);
    }
    std::map<std::string, TCountry> countries = LoadCountryTable(Shipped + "/countries.csv");
    TShippedDivisions divisions{Shipped + "/"};
    TempDir dir;
};

} // namespace

TEST_F(UserStationTest, FixtureFilesGiveTheirShippedRowsPlainXzAndZipped) {
    const auto shipped = ShippedRows();
    for (const auto& e : fs::directory_iterator(Fixtures + "/epw")) {
        const std::string name = e.path().filename().string();
        // The length test comes first because size() - 7 would wrap round for a shorter name and
        // substr would throw.
        if (name.size() < 7 || name.substr(name.size() - 7) != ".epw.xz") continue;
        const std::string epwName = name.substr(0, name.size() - 3);
        const std::string text = ReadInputFile(e.path().string());
        const fs::path plain = dir.Write(epwName, text);
        // The __MACOSX entry also ends in .epw, yet the archive must count as holding one EPW
        // file. The real one sits in a folder, so member paths are covered too.
        const fs::path zipped =
            Zip(dir.path / (epwName + ".zip"), {{"README.txt", "about the file\n"},
                                                {"__MACOSX/._" + epwName, "\x00\x05\x16\x07"},
                                                {"weather/" + epwName, text}});
        for (const fs::path& p : {e.path(), plain, zipped}) {
            const TUserStation u = Compute(p);
            EXPECT_TRUE(u.CountryKnown && u.WmoKnown) << p;
            const std::string row = FormatRow(ShownRow(u));
            EXPECT_EQ(shipped.count(row), 1u) << p << "\n" << row;
            // 365 days of 24 hours.
            EXPECT_EQ(u.Hours, 8760u);
            EXPECT_EQ(u.Years, 1);
        }
        // The name joins archive and member with '!', keeping the member's folder.
        EXPECT_EQ(Compute(zipped).Station.FileName, epwName + ".zip!weather/" + epwName);
    }
}

TEST_F(UserStationTest, RefusedFilesNameTheReason) {
    std::string tooFewDryBulbs = Years(1, [](int, int) { return 1999; });
    {
        // Every dry bulb of February marked missing (99.9).
        std::istringstream in(tooFewDryBulbs);
        std::string out, l;
        while (std::getline(in, l)) {
            // The trailing comma limits the match to month 2.
            if (l.rfind("1999,2,", 0) == 0) {
                std::vector<std::string> f;
                std::stringstream ls(l);
                for (std::string x; std::getline(ls, x, ',');)
                    f.push_back(x);
                // Field 6, counted from 0, is the dry bulb: year, month, day, hour, minute and
                // flags come before it.
                f[6] = "99.9";
                l.clear();
                for (std::size_t i = 0; i < f.size(); ++i)
                    l += (i ? "," : "") + f[i];
            }
            // getline removed only the LF and the CR is still at the end of the last field, so
            // adding LF restores the original line end.
            out += l + "\n";
        }
        tooFewDryBulbs = out;
    }
    const std::string epw = Years(1, [](int, int) { return 1999; });
    // The short file is cut before hour 2 of 1 January, leaving a single hour and hence none in
    // month 2. The program file passes its length explicitly to keep the zero bytes; byte 5,
    // counted from 1, is the \x02 after "ELF". The name b.EPW shows that the extension counts in
    // capitals too.
    struct {
        fs::path file;
        std::string reason;
    } cases[] = {
        {dir.Write("notes.epw", "Meeting notes\nnothing here\n"),
         "line 1: not an EPW file (no LOCATION line)"},
        {dir.Write("short.epw", epw.substr(0, epw.find("1999,1,1,2"))),
         "too few usable hours: no hours in month 2"},
        {dir.Write("program.epw", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10)),
         "not a text file (binary data at byte 5); expected an EPW weather file"},
        {dir.Write("feb.epw", tooFewDryBulbs),
         "too few usable hours: only 0.0 % of the hours of month 2 keep a dry bulb"},
        {Zip(dir.path / "empty.zip", {{"site.stat", "statistics\n"}}),
         "the zip archive holds no EPW file (*.epw)"},
        {Zip(dir.path / "two.zip", {{"a.epw", epw}, {"b.EPW", epw}}),
         "the zip archive holds 2 EPW files; unpack it and open one of them"},
        {dir.Write("fake.zip", "PK but not really"), "not a readable zip archive"},
        {dir.path / "missing.epw", "cannot open: No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            Compute(c.file);
            ADD_FAILURE() << c.file << " accepted";
        } catch (const EInputError& e) {
            // Only the start is compared, so a message may carry further detail after the reason.
            // Exceptions of another type are not caught and fail the test.
            EXPECT_EQ(std::string(e.what()).substr(0, c.reason.size()), c.reason) << c.file;
        }
    }
    // A size limit holds for plain and unpacked content alike.
    const std::string xz = Fixtures + "/epw/DNK_MJ_Isenvad.060680_TMYx.epw.xz";
    // The unpacked text is larger than 1 MiB but fits in the 4 MiB allowed below, where the size
    // must equal that of an unlimited default read.
    EXPECT_THROW(ReadInputFile(xz, 1 << 20), EInputError);
    EXPECT_THROW(ReadInputFile(dir.Write("big.epw", std::string(5000, 'x')).string(), 4096),
                 EInputError);
    EXPECT_EQ(ReadInputFile(xz).size(), ReadInputFile(xz, 4 << 20).size());
}

TEST_F(UserStationTest, WhatTheFileLacksStaysUnknownUntilChosen) {
    const fs::path p = dir.Write(
        "site.epw",
        Years(1, [](int, int) { return 2001; }, "LOCATION,My Site,-,XYZ,own,,56.1,9.2,1.0,60.0"));
    // Not const, because ChooseCountry changes the station in place.
    TUserStation u = Compute(p);
    EXPECT_FALSE(u.CountryKnown);
    EXPECT_FALSE(u.WmoKnown);
    EXPECT_EQ(u.CountryCode, "XYZ");
    // Taken before the choice of country, as the reference for the last comparison.
    const aerolune::TStationRecord shown = ShownRow(u);
    EXPECT_EQ(shown.Region, 0);
    EXPECT_EQ(shown.Country, "unknown");
    EXPECT_EQ(shown.WMONumber, "unknown");
    EXPECT_EQ(shown.ProvState, "");

    ChooseCountry(u, countries.at("DNK"), divisions);
    EXPECT_TRUE(u.CountryKnown);
    EXPECT_EQ(u.Station.Row.Region, 6);
    EXPECT_EQ(u.Station.Row.Country, "Denmark");
    EXPECT_EQ(u.Station.Row.ProvState, "Central Jutland"); // the nearest shipped place's
    EXPECT_EQ(ShownRow(u).WMONumber, "unknown");
    // The computed values (columns 11 on) do not depend on the country.
    auto values = [](const aerolune::TStationRecord& r) {
        // Each pass moves past one comma, so after eleven passes the text starts at column 11,
        // counted from 0. Comparing text covers rounding and missing values as well.
        const std::string row = FormatRow(r);
        std::size_t at = 0;
        for (int c = 0; c < 11; ++c)
            at = row.find(',', at) + 1;
        return row.substr(at);
    };
    EXPECT_EQ(values(ShownRow(u)), values(shown));
}

TEST_F(UserStationTest, PeriodOfLeapTypicalAndSeveralYears) {
    // Years follow the amount of data, not the calendar: the typical file takes its twelve months
    // from 2004 to 2015 but has 8760 hours and counts as one year. The leap file has 366 * 24 =
    // 8784 hours.
    struct {
        const char* name;
        std::string text;
        std::size_t hours;
        int years;
        std::string calendar;
    } cases[] = {
        {"leap.epw", Years(1, [](int, int) { return 2020; }, {}, true), 8784, 1, "2020"},
        {"typical.epw", Years(1, [](int, int m) { return 2003 + m; }), 8760, 1, "2004 to 2015"},
        {"two.epw", Years(2, [](int y, int) { return 2001 + y; }), 17520, 2, "2001 to 2002"},
    };
    for (const auto& c : cases) {
        const TUserStation u = Compute(dir.Write(c.name, c.text));
        EXPECT_EQ(u.Hours, c.hours) << c.name;
        EXPECT_EQ(u.Years, c.years) << c.name;
        EXPECT_EQ(u.Station.Row.Period, c.years) << c.name;
        EXPECT_EQ(CalendarYears(u), c.calendar) << c.name;
    }
}

TEST_F(UserStationTest, ProgressRisesAndStopsTheWorkWhenAsked) {
    const fs::path p = dir.Write("y.epw", Years(1, [](int, int) { return 1999; }));
    std::vector<int> seen;
    // Returning true lets the work go on; false ends it with EStopped.
    Compute(p, [&](int percent, const std::string&) {
        seen.push_back(percent);
        return true;
    });
    // front() and back() below need a list that is not empty.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    // The callback refuses at the first report that reaches stopAt. With 0 that is the very first
    // report; 35 and 60 stop the work partway.
    for (int stopAt : {0, 35, 60})
        EXPECT_THROW(Compute(p, [&](int percent, const std::string&) { return percent < stopAt; }),
                     EStopped)
            << stopAt;
}
