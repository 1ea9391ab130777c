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
    "\n";

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "fetch" || std::string(argv[1]) == "update-stations" ||
                     std::string(argv[1]) == "clear-cache"))
        return aerolune::databuild::RunFetchCommand(argc - 1, argv + 1, std::cout, std::cerr);
    aerolune::databuild::TBuildOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << Usage << aerolune::databuild::FetchUsage;
            return 0;
        }
        if (i + 1 >= argc) {
            std::cerr << "aerolune-databuild: " << a << ": unknown option or missing value\n"
                      << Usage;
            return 2;
        }
        const std::string v = argv[++i];
        int jobs = 0;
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
        else if (a == "--jobs" && aerolune::TryStrToInt(v, jobs) && jobs > 0)
            o.Jobs = static_cast<unsigned>(jobs);
        else {
            std::cerr << "aerolune-databuild: bad option " << a << " " << v << "\n" << Usage;
            return 2;
        }
    }
    if (o.EpwDir.empty() || o.RegionsDir.empty() || o.GazetteerDir.empty() || o.OutDir.empty()) {
        std::cerr << "aerolune-databuild: --epw, --regions, --gazetteer and --out are required\n"
                  << Usage;
        return 2;
    }
    return aerolune::databuild::RunBuild(o, std::cerr);
}
