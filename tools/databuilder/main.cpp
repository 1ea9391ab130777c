// aerolune-databuild: computes the station data set (region files, INI
// lists, place lists) from hourly weather files.
#include "builder.h"
#include "fetchcommand.h"

#include "numconv.h"

#include <iostream>
#include <string>

namespace {

const char* const Usage =
    "Usage: aerolune-databuild --epw DIR --regions DIR --gazetteer DIR --out DIR\n"
    "                          [--jobs N] [--only FILE]...\n"
    "\n"
    "Reads every *.epw and *.epw.xz file of the --epw folder (listed in its\n"
    "SOURCES.csv) and writes the data folder OUT/Data: region1.csv to region7.csv,\n"
    "regions.ini, countries.ini, SOURCES.csv and Places/. --only limits the build\n"
    "to the named weather files (repeatable). --jobs sets the number of threads\n"
    "(default 2). Exit status: 0 all files built, 1 some skipped, 2 failure.\n"
    "\n"
    "       aerolune-databuild --isd DIR --isd-history FILE --outlines FILE\n"
    "                          --regions DIR --gazetteer DIR --out DIR\n"
    "                          [--epw DIR] [--zoneinfo DIR] [--jobs N] [--only USAF-WBAN]...\n"
    "\n"
    "Builds the long-term set OUT/LongTerm from the ISD-Lite year files of the\n"
    "--isd folder (lite/, from-lcd/, temp-only/ in that order of trust, with\n"
    "SOURCES.csv), NOAA's station list (--isd-history), the Natural Earth country\n"
    "outlines (--outlines, TopoJSON) and the time-zone database (--zoneinfo,\n"
    "default /usr/share/zoneinfo). The standard UTC offset of a station is its\n"
    "country's where the country has one, else that of the nearest weather file\n"
    "of the --epw folder in the country within 250 km, else the nearest zone's.\n"
    "\n";

} // namespace

int main(int argc, char** argv) {
    // A cache command is recognised only as the first argument. Shifting argc and argv by one
    // makes the command name argv[0], as RunFetchCommand expects.
    if (argc > 1 && (std::string(argv[1]) == "fetch" || std::string(argv[1]) == "update-stations" ||
                     std::string(argv[1]) == "clear-cache"))
        return aerolune::databuild::RunFetchCommand(argc - 1, argv + 1, std::cout, std::cerr);
    // Both kinds of build share one parsing loop; which of them runs is decided only after it, so
    // the order of the options does not matter.
    aerolune::databuild::TBuildOptions o;
    aerolune::databuild::TLongTermOptions lt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Tested before the check for a value because help takes none. Directly after another
        // option it is that option's value: "--epw --help" names a folder.
        if (a == "--help" || a == "-h") {
            std::cout << Usage << aerolune::databuild::FetchUsage;
            return 0;
        }
        // Each remaining option needs a value, so the last argument cannot be an option by itself.
        if (i + 1 >= argc) {
            std::cerr << "aerolune-databuild: " << a << ": unknown option or missing value\n"
                      << Usage;
            return 2;
        }
        const std::string v = argv[++i];
        int jobs = 0;
        // A later use of an option replaces the earlier value, except --only, which collects. For
        // --jobs the number is tested in the condition, so "--jobs 0" falls through to the error,
        // and the cast to unsigned sees only positive values.
        if (a == "--epw")
            o.EpwDir = v;
        else if (a == "--regions")
            o.RegionsDir = v;
        else if (a == "--gazetteer")
            o.GazetteerDir = v;
        else if (a == "--out")
            o.OutDir = v;
        else if (a == "--only")
            o.Only.push_back(v);
        else if (a == "--isd")
            lt.IsdDir = v;
        else if (a == "--isd-history")
            lt.HistoryFile = v;
        else if (a == "--outlines")
            lt.OutlinesFile = v;
        else if (a == "--zoneinfo")
            lt.ZoneInfoDir = v;
        else if (a == "--jobs" && aerolune::TryStrToInt(v, jobs) && jobs > 0)
            o.Jobs = static_cast<unsigned>(jobs);
        else {
            std::cerr << "aerolune-databuild: bad option " << a << " " << v << "\n" << Usage;
            return 2;
        }
    }
    // Giving --isd selects the long-term build. The shared options were parsed into o and must be
    // copied before the check below, which reads them from lt.
    if (!lt.IsdDir.empty()) {
        lt.EpwDir = o.EpwDir;
        lt.RegionsDir = o.RegionsDir;
        lt.GazetteerDir = o.GazetteerDir;
        lt.OutDir = o.OutDir;
        lt.Only = o.Only;
        lt.Jobs = o.Jobs;
        // --epw and --zoneinfo are not required here: the first only adds known UTC offsets, and
        // the second has a default.
        if (lt.HistoryFile.empty() || lt.OutlinesFile.empty() ||
            lt.RegionsDir.empty() || lt.GazetteerDir.empty() || lt.OutDir.empty()) {
            std::cerr << "aerolune-databuild: --isd needs --isd-history, --outlines, --regions, "
                         "--gazetteer and --out\n"
                      << Usage;
            return 2;
        }
        return aerolune::databuild::RunLongTermBuild(lt, std::cerr);
    }
    // Without --isd the weather file folder is the main input, so here --epw is required.
    if (o.EpwDir.empty() || o.RegionsDir.empty() || o.GazetteerDir.empty() || o.OutDir.empty()) {
        std::cerr << "aerolune-databuild: --epw, --regions, --gazetteer and --out are required\n"
                  << Usage;
        return 2;
    }
    // Progress and errors of a build both go to standard error, and the build's result becomes the
    // exit status.
    return aerolune::databuild::RunBuild(o, std::cerr);
}
