/*
 * Runs the three cache commands of the tool: it reads the options, hands the work to the download
 * library and turns the results into printed lines and an exit status. Options are parsed
 * completely before any command starts, so a bad command line leaves the cache untouched. Results,
 * including failed downloads, go to out; bad command lines and refused requests go to err with
 * status 2.
 */
#include "fetchcommand.h"

#include "isdfetch.h"
#include "numconv.h"

#include <string>

namespace aerolune::databuild {

namespace dl = aerolune::download;

const char* const FetchUsage =
    "       aerolune-databuild fetch --station USAF-WBAN --years FIRST[-LAST]\n"
    "                          [--base-url URL] [--cache-dir DIR] [--retries N]\n"
    "       aerolune-databuild update-stations [--base-url URL] [--cache-dir DIR]\n"
    "       aerolune-databuild clear-cache [--cache-dir DIR]\n"
    "\n"
    "fetch downloads NOAA's ISD-Lite files of one station, BASE/YEAR/USAF-WBAN-YEAR.gz\n"
    "(BASE defaults to https://www.ncei.noaa.gov/pub/data/noaa/isd-lite), into the\n"
    "cache (default $XDG_CACHE_HOME/aerolune/isd-lite) and prints, per year: cached,\n"
    "fetched, missing (the server holds no file) or failed with the reason.\n"
    "Exit status: 0 no year failed, 1 some year failed, 2 bad command line or\n"
    "request refused. update-stations downloads NOAA's station list\n"
    "(isd-history.csv beside the ISD-Lite folder) into the cache when the server's\n"
    "is newer than the cached one. clear-cache removes the cached station-year files.\n";

namespace {

// Accepts one year or a range: "2010" sets both ends to 2010, "2001-2005" gives 2001 and 2005. A
// false return may leave first already changed, which does no harm as the caller then stops.
bool ParseYears(const std::string& v, int& first, int& last) {
    const auto dash = v.find('-');
    if (dash == std::string::npos)
        return TryStrToInt(v, first) && (last = first, true);
    return TryStrToInt(v.substr(0, dash), first) && TryStrToInt(v.substr(dash + 1), last);
}

} // namespace

int RunFetchCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::string command = argv[0];
    dl::TFetchOptions o;
    std::string station;
    int first = 0, last = 0;
    bool haveYears = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Each option takes a value, so a last argument standing alone is an error whatever its
        // name.
        if (i + 1 >= argc) {
            err << "aerolune-databuild " << command << ": " << a << ": unknown option or missing value\n";
            return 2;
        }
        const std::string v = argv[++i];
        // Each branch also tests whether the command knows the option, and the conversions are
        // part of the conditions. So "--retries -1", or --base-url with clear-cache, matches no
        // branch and ends in the error at the bottom.
        if (a == "--cache-dir")
            o.CacheDir = v;
        else if (command == "fetch" && a == "--station")
            station = v;
        else if (command == "fetch" && a == "--years" && ParseYears(v, first, last))
            haveYears = true;
        else if (command != "clear-cache" && a == "--base-url")
            o.BaseUrl = v;
        else if (command == "fetch" && a == "--retries" && TryStrToInt(v, o.Retries) && o.Retries >= 0)
            continue;
        else {
            err << "aerolune-databuild " << command << ": bad option " << a << " " << v << "\n";
            return 2;
        }
    }
    try {
        if (command == "clear-cache") {
            // An empty folder means none was given; the default is resolved here so that the
            // message can name it.
            const std::string dir = o.CacheDir.empty() ? dl::DefaultCacheFolder() : o.CacheDir;
            out << "Removed " << dl::ClearCache(dir) << " files from " << dir << "\n";
            return 0;
        }
        if (command == "update-stations") {
            const dl::TStationListResult r = dl::FetchStationList(o);
            if (r.Outcome == dl::EListOutcome::Failed) {
                out << "Station list: failed, " << r.Reason << "\n";
                return 1;
            }
            out << "Station list: " << (r.Outcome == dl::EListOutcome::Updated ? "updated " : "unchanged ")
                << r.Path << "\n";
            return 0;
        }
        // Checked only after the other two commands have returned, since they need neither option.
        // haveYears records that a range was parsed, as first and last alone cannot show it.
        if (station.empty() || !haveYears) {
            err << "aerolune-databuild fetch: --station and --years are required\n";
            return 2;
        }
        const dl::TFetchResult r = dl::FetchStation(station, first, last, o);
        // A year shows its path if it has one, otherwise its reason if there is one, never both.
        for (const dl::TYearResult& y : r.Years) {
            out << station << " " << y.Year << ": " << dl::OutcomeName(y.Outcome);
            if (!y.Path.empty())
                out << " " << y.Path;
            else if (!y.Reason.empty())
                out << ", " << y.Reason;
            out << "\n";
        }
        out << r.Count(dl::EYearOutcome::Cached) << " cached, " << r.Count(dl::EYearOutcome::Fetched)
            << " fetched, " << r.Count(dl::EYearOutcome::Missing) << " missing, "
            << r.Count(dl::EYearOutcome::Failed) << " failed\n";
        // Years missing at the server do not count as failures: 3 fetched and 2 missing still give
        // 0.
        return r.Count(dl::EYearOutcome::Failed) == 0 ? 0 : 1;
    } catch (const dl::EFetchRefused& e) {
        err << "aerolune-databuild " << command << ": " << e.what() << "\n";
        return 2;
    }
}

} // namespace aerolune::databuild
