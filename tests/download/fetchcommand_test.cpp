// aerolune-databuild fetch against a loopback server: what it prints and its
// exit status.
#include "isdserver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace aerolune::testing;
namespace fs = std::filesystem;

namespace {

struct TRun {
    int Status;
    std::string Out;
};

TRun Databuild(const std::string& args) {
    TRun r{-1, {}};
    FILE* p = popen((std::string(AEROLUNE_DATABUILD) + " " + args + " 2>&1").c_str(), "r");
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
        r.Out.append(buf, n);
    const int st = pclose(p);
    r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

} // namespace

TEST(FetchCommand, PrintsEachYearAndStatesTheOutcome) {
    char tmpl[] = "/tmp/aerolune-fetchcmd-XXXXXX";
    const fs::path work = mkdtemp(tmpl);
    WriteFile(work / "www/2001/725650-03017-2001.gz", Gzip(IsdLiteText(2001, 2)));
    WriteFile(work / "www/2003/725650-03017-2003.gz", "not gzip");
    TIsdServer server(work / "www", "", work);
    const std::string common = " --cache-dir " + (work / "cache").string() + " --base-url " + server.Url;

    TRun r = Databuild("fetch --station 725650-03017 --years 2001-2002" + common);
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(r.Out, "725650-03017 2001: fetched " + (work / "cache/2001/725650-03017-2001.gz").string() +
                         "\n725650-03017 2002: missing, the server holds no file for this year\n"
                         "0 cached, 1 fetched, 1 missing, 0 failed\n");

    r = Databuild("fetch --station 725650-03017 --years 2001-2003 --retries 0" + common);
    EXPECT_EQ(r.Status, 1) << r.Out;
    EXPECT_NE(r.Out.find("2001: cached "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("2003: failed, rejected: not a gzip file\n1 cached, 0 fetched, 1 missing, 1 failed\n"),
              std::string::npos)
        << r.Out;

    for (const std::string& bad : std::vector<std::string>{"fetch --station ../../x --years 2001" + common,
                                  "fetch --station 725650-03017 --years 2001 --base-url http://example.com",
                                  "fetch --station 725650-03017", "fetch --years 2001-x --station 725650-03017"}) {
        r = Databuild(bad);
        EXPECT_EQ(r.Status, 2) << bad << "\n" << r.Out;
    }
    EXPECT_EQ(server.Requests().size(), 4u);

    r = Databuild("clear-cache --cache-dir " + (work / "cache").string());
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, "Removed 1 files from " + (work / "cache").string() + "\n");
    fs::remove_all(work);
}
