// Downloads from a loopback server started by each test, serving a small
// station in NOAA's layout with scripted faults.
#include "isdfetch.h"
#include "isdserver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

using namespace aerolune::download;
using namespace aerolune::testing;
namespace fs = std::filesystem;

namespace {

const std::string Station = "725650-03017";

std::string YearPath(int year) { return "/" + std::to_string(year) + "/" + Station + "-" + std::to_string(year) + ".gz"; }

class Fetch : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/aerolune-fetch-XXXXXX";
        Work = mkdtemp(tmpl);
        Cache = Work / "cache";
        for (int y = 2001; y <= 2003; ++y)
            Serve(y, Gzip(IsdLiteText(y, 3)));
        Options.CacheDir = Cache.string();
        Options.RetryDelayMs = 10;
        Options.StallTimeoutMs = 300;
    }
    void TearDown() override {
        Server.reset();
        fs::remove_all(Work);
    }
    void Serve(int year, const std::string& bytes) { WriteFile(Work / "www" / YearPath(year).substr(1), bytes); }
    void Start(const std::string& rules = {}) {
        Server = std::make_unique<TIsdServer>(Work / "www", rules, Work);
        Options.BaseUrl = Server->Url;
    }
    TFetchResult Run(int first = 2001, int last = 2003) { return FetchStation(Station, first, last, Options); }
    // Every regular file in the cache, temporary ones included.
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> files;
        if (fs::exists(Cache))
            for (const auto& f : fs::recursive_directory_iterator(Cache))
                if (f.is_regular_file())
                    files.push_back(f.path().lexically_relative(Cache).string());
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path Work, Cache;
    TFetchOptions Options;
    std::unique_ptr<TIsdServer> Server;
};

} // namespace

TEST_F(Fetch, WholeStationThenASecondRunFetchesNothing) {
    Start();
    std::vector<TFetchProgress> reports;
    Options.Progress = [&](const TFetchProgress& p) { reports.push_back(p); };
    const TFetchResult r = Run();
    ASSERT_EQ(r.Years.size(), 3u);
    for (const TYearResult& y : r.Years) {
        EXPECT_EQ(y.Outcome, EYearOutcome::Fetched) << y.Year << ": " << y.Reason;
        EXPECT_EQ(ReadFile(y.Path), ReadFile(Work / "www" / YearPath(y.Year).substr(1)));
        EXPECT_EQ(y.Path, CachedFilePath(Cache.string(), Station, y.Year));
    }
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"2001/725650-03017-2001.gz", "2002/725650-03017-2002.gz",
                                                      "2003/725650-03017-2003.gz"}));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().FilesDone, 3);
    EXPECT_EQ(reports.back().FilesTotal, 3);
    EXPECT_EQ(reports.back().BytesReceived, static_cast<std::int64_t>(fs::file_size(r.Years[0].Path) * 3));
    EXPECT_EQ(Server->Requests().size(), 3u);

    const TFetchResult again = Run(2001, 2004);
    EXPECT_EQ(again.Count(EYearOutcome::Cached), 3);
    EXPECT_EQ(again.Years[3].Outcome, EYearOutcome::Missing);
    EXPECT_EQ(Server->Requests().size(), 4u) << "only the year not yet cached is asked for";
}

TEST_F(Fetch, MissingYearIsNotAnError) {
    fs::remove(Work / "www" / YearPath(2002).substr(1));
    Start();
    const TFetchResult r = Run();
    EXPECT_EQ(r.Years[1].Outcome, EYearOutcome::Missing);
    EXPECT_EQ(r.Years[1].Attempts, 1);
    EXPECT_EQ(r.Count(EYearOutcome::Fetched), 2);
    EXPECT_EQ(r.Count(EYearOutcome::Failed), 0);
    EXPECT_EQ(CacheFiles().size(), 2u);
}

// An address's scheme may be written in capitals, as URLs allow.
TEST_F(Fetch, SchemeInCapitalsIsTheSameScheme) {
    Start();
    ASSERT_EQ(Options.BaseUrl.compare(0, 7, "http://"), 0);
    Options.BaseUrl = "HTTP://" + Options.BaseUrl.substr(7);
    const TFetchResult r = Run();
    EXPECT_EQ(r.Count(EYearOutcome::Fetched), 3) << r.Years[0].Reason;
}

TEST_F(Fetch, ServerErrorsAndStallsAreRetriedWithinTheLimit) {
    Options.Retries = 2;
    Start(R"({")" + YearPath(2001) + R"(": ["status:503", "status:500"],
             ")" + YearPath(2002) + R"(": ["status:502", "status:502", "status:502"],
             ")" + YearPath(2003) + R"(": ["stall"]})");
    const TFetchResult r = Run();
    EXPECT_EQ(r.Years[0].Outcome, EYearOutcome::Fetched) << r.Years[0].Reason;
    EXPECT_EQ(r.Years[0].Attempts, 3);
    EXPECT_EQ(r.Years[1].Outcome, EYearOutcome::Failed);
    EXPECT_EQ(r.Years[1].Reason, "the server answered 502 (tried 3 times)");
    EXPECT_EQ(r.Years[2].Outcome, EYearOutcome::Fetched) << r.Years[2].Reason;
    EXPECT_EQ(r.Years[2].Attempts, 2);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"2001/725650-03017-2001.gz", "2003/725650-03017-2003.gz"}));
}

TEST_F(Fetch, StallPastTheTimeOutIsReported) {
    Options.Retries = 0;
    Start(R"({")" + YearPath(2001) + R"(": ["stall"]})");
    const TFetchResult r = Run(2001, 2001);
    EXPECT_EQ(r.Years[0].Outcome, EYearOutcome::Failed);
    EXPECT_EQ(r.Years[0].Reason, "the server stopped sending (tried 1 times)");
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(Fetch, BadBodiesAreRejectedAndNotCached) {
    const std::string gz = Gzip(IsdLiteText(2002, 3));
    Serve(2002, gz.substr(0, gz.size() - 20));           // a cut gzip served whole
    Serve(2003, IsdLiteText(2003, 3));                    // not gzip
    Serve(2004, Gzip(IsdLiteText(2004, 366)));           // over the size cap below
    Options.Retries = 1;
    Options.MaxFileBytes = 8000;
    Start(R"({")" + YearPath(2001) + R"(": ["truncate", "truncate"]})"); // the connection drops mid-file
    const TFetchResult r = Run(2001, 2004);
    EXPECT_EQ(r.Years[0].Reason, "the connection broke off in the middle of the file (tried 2 times)");
    EXPECT_EQ(r.Years[1].Reason, "rejected: the gzip file is cut short");
    EXPECT_EQ(r.Years[2].Reason, "rejected: not a gzip file");
    EXPECT_EQ(r.Years[3].Reason, "the file is larger than 8000 bytes");
    EXPECT_EQ(r.Count(EYearOutcome::Failed), 4);
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(Fetch, RedirectsOnlyToTheSameSchemeOnThisComputer) {
    const std::string rules = R"({")" + YearPath(2001) + R"(": ["redirect:{base}/moved/a.gz"],
        "/moved/a.gz": ["redirect:/moved/b.gz"],
        ")" + YearPath(2002) + R"(": ["redirect:https://127.0.0.1:1/x.gz"],
        ")" + YearPath(2003) + R"(": ["redirect:http://example.com/x.gz"]})";
    WriteFile(Work / "www/moved/b.gz", ReadFile(Work / "www" / YearPath(2001).substr(1)));
    Start(rules);
    const TFetchResult r = Run();
    EXPECT_EQ(r.Years[0].Outcome, EYearOutcome::Fetched) << r.Years[0].Reason;
    EXPECT_EQ(r.Years[0].Attempts, 1);
    EXPECT_EQ(r.Years[1].Reason, "Redirected from http to https: refused.");
    EXPECT_EQ(r.Years[2].Outcome, EYearOutcome::Failed);
    EXPECT_NE(r.Years[2].Reason.find("only towards this computer"), std::string::npos) << r.Years[2].Reason;
    EXPECT_EQ(Server->Requests().size(), 5u) << "the refused targets are never asked";
}

TEST_F(Fetch, TooManyRedirectsStop) {
    Options.MaxRedirects = 2;
    Start(R"({")" + YearPath(2001) + R"(": ["redirect:/a", "redirect:/a"], "/a": ["redirect:/a", "redirect:/a"]})");
    const TFetchResult r = Run(2001, 2001);
    EXPECT_EQ(r.Years[0].Reason, "more than 2 redirects");
    EXPECT_EQ(Server->Requests().size(), 3u);
}

TEST_F(Fetch, AtMostFourConnectionsAtOnce) {
    std::string rules = "{";
    for (int y = 2001; y <= 2010; ++y) {
        Serve(y, Gzip(IsdLiteText(y, 62)));
        rules += std::string(y > 2001 ? "," : "") + "\"" + YearPath(y) + "\": [\"slow\"]";
    }
    Start(rules + "}");
    const TFetchResult r = Run(2001, 2010);
    EXPECT_EQ(r.Count(EYearOutcome::Fetched), 10);
    int most = 0;
    EXPECT_EQ(Server->Requests(&most).size(), 10u);
    EXPECT_EQ(most, 4);
}

TEST_F(Fetch, CancelStopsAtOnceAndLeavesNoFile) {
    std::string rules = "{";
    for (int y = 2001; y <= 2006; ++y) {
        Serve(y, Gzip(IsdLiteText(y, 365)));
        rules += std::string(y > 2001 ? "," : "") + "\"" + YearPath(y) + "\": [\"slow\"]";
    }
    Start(rules + "}");
    std::atomic<bool> cancel{false};
    Options.Cancel = &cancel;
    Options.Progress = [&](const TFetchProgress& p) {
        if (p.BytesReceived > 2000)
            cancel = true;
    };
    const TFetchResult r = Run(2001, 2006);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.Count(EYearOutcome::Cancelled), 6);
    EXPECT_LE(Server->Requests().size(), 4u) << "nothing started after the Cancel";
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(Fetch, BadRequestsAreRefusedBeforeAnyRequest) {
    Start();
    EXPECT_THROW(FetchStation("../../x", 2001, 2003, Options), EFetchRefused);
    EXPECT_THROW(FetchStation("725650-03017/../../x", 2001, 2003, Options), EFetchRefused);
    EXPECT_THROW(FetchStation(Station, 2003, 2001, Options), EFetchRefused);
    EXPECT_THROW(FetchStation(Station, 1800, 2001, Options), EFetchRefused);
    Options.BaseUrl = "http://example.com/isd-lite";
    EXPECT_THROW(Run(), EFetchRefused);
    Options.BaseUrl = "file:///etc";
    EXPECT_THROW(Run(), EFetchRefused);
    EXPECT_TRUE(Server->Requests().empty());
    EXPECT_FALSE(fs::exists(Cache / ".." / "x"));
}

TEST_F(Fetch, ClearCacheRemovesOnlyStationYears) {
    Start();
    ASSERT_EQ(Run().Count(EYearOutcome::Fetched), 3);
    WriteFile(Cache / "2001/.725650-03017-2001.gz.Ab12Cd", "left over");
    WriteFile(Cache / "2001/notes.txt", "the user's");
    WriteFile(Cache / "keep.txt", "the user's");
    EXPECT_EQ(ClearCache(Cache.string()), 4);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"2001/notes.txt", "keep.txt"}));
    EXPECT_EQ(Run().Count(EYearOutcome::Fetched), 3) << "fetched again once emptied";
}

TEST(CacheFolder, FollowsXdgCacheHome) {
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string saved = old ? old : "", home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CACHE_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(DefaultCacheFolder(), "/tmp/xdg/aerolune/isd-lite");
    setenv("XDG_CACHE_HOME", "relative", 1); // not absolute: ignored, as the XDG rules say
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(DefaultCacheFolder(), "/home/u/.cache/aerolune/isd-lite");
    setenv("HOME", home.c_str(), 1);
    if (old)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

TEST(StationList, TheFolderAboveOnTheSameServer) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.ncei.noaa.gov/pub/data/noaa/isd-lite", "https://www.ncei.noaa.gov/pub/data/noaa/isd-history.csv"},
        {"https://www.ncei.noaa.gov/pub/data/noaa/isd-lite//", "https://www.ncei.noaa.gov/pub/data/noaa/isd-history.csv"},
        {"https://example.com", "https://example.com/isd-history.csv"},
        // libcurl reads the host "x": the list may not come from a host "isd-history.csv".
        {"https:///x", "https://x/isd-history.csv"},
        {"not an address", ""},
    };
    for (const auto& [base, list] : cases)
        EXPECT_EQ(StationListUrl(base), list) << base;
}

TEST_F(Fetch, StationListReplacedOnlyByANewerOne) {
    const std::string list =
        "\"USAF\",\"WBAN\",\"STATION NAME\",\"CTRY\",\"STATE\",\"ICAO\",\"LAT\",\"LON\",\"ELEV(M)\",\"BEGIN\",\"END\"\n"
        "\"725650\",\"03017\",\"DENVER INTL AP\",\"US\",\"CO\",\"KDEN\",\"+39.833\",\"-104.650\",\"+1650.2\","
        "\"19940718\",\"20250102\"\n";
    const fs::path served = Work / "www/isd-history.csv";
    WriteFile(served, list);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(served, old);
    Start();
    Options.BaseUrl = Server->Url + "/isd-lite";
    EXPECT_EQ(StationListUrl(Options.BaseUrl), Server->Url + "/isd-history.csv");

    TStationListResult r = FetchStationList(Options);
    ASSERT_EQ(r.Outcome, EListOutcome::Updated) << r.Reason;
    EXPECT_EQ(ReadFile(r.Path), list);
    r = FetchStationList(Options);
    EXPECT_EQ(r.Outcome, EListOutcome::Unchanged) << "the cached copy has the server's time";

    WriteFile(served, list + list.substr(list.find('\n') + 1));
    r = FetchStationList(Options);
    EXPECT_EQ(r.Outcome, EListOutcome::Updated);
    WriteFile(served, "<html>maintenance</html>\n");
    fs::remove(Cache / "isd-history.csv");
    r = FetchStationList(Options);
    EXPECT_EQ(r.Outcome, EListOutcome::Failed);
    EXPECT_NE(r.Reason.find("not NOAA's station list"), std::string::npos) << r.Reason;
    EXPECT_TRUE(CacheFiles().empty());
}
