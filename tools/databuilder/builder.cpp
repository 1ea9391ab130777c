#include "builder.h"

#include "datafolder.h"
#include "epwreader.h"
#include "inputfile.h"
#include "places.h"
#include "stationstats.h"
#include "vaporel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>

namespace aerolune::databuild {

namespace fs = std::filesystem;

namespace {

bool IsWeatherFile(const std::string& name) {
    auto ends = [&](const std::string& t) {
        return name.size() > t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    return ends(".epw") || ends(".epw.xz");
}

struct TOutcome {
    bool Ok = false;
    std::string Error;
    TStation Station;
};

} // namespace

namespace {

// Builds every named file, in parallel; the outcomes keep the order of the
// names, so the result does not depend on the threads.
std::vector<TOutcome> BuildAll(const TBuildOptions& o, const std::vector<std::string>& names,
                               const std::map<std::string, TCountry>& countries,
                               const std::map<std::string, TSourceInfo>& sources,
                               std::ostream& log) {
    std::vector<TOutcome> outcomes(names.size());
    std::atomic<std::size_t> next{0}, done{0};
    std::mutex logMutex;
    auto work = [&] {
        for (std::size_t i; (i = next++) < names.size();) {
            TOutcome& out = outcomes[i];
            try {
                out.Station = BuildStation(o.EpwDir + "/" + names[i], names[i], countries, sources);
                out.Ok = true;
            } catch (const std::exception& e) {
                out.Error = e.what();
            }
            const std::size_t n = ++done;
            if (n % 25 == 0 || n == names.size()) {
                std::lock_guard<std::mutex> lock(logMutex);
                log << "Processed " << n << " of " << names.size() << " weather files\n";
                log.flush();
            }
        }
    };
    const unsigned jobs =
        std::max(1u, std::min<unsigned>(o.Jobs, static_cast<unsigned>(names.size())));
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < jobs; ++t)
        threads.emplace_back(work);
    work();
    for (auto& t : threads)
        t.join();
    return outcomes;
}

// The values each test dropped over the stations written.
void LogScreening(const std::vector<TRowOut>& rows, std::ostream& log) {
    std::array<std::array<std::size_t, CheckCount>, ElementCount> sum{};
    std::array<std::size_t, ElementCount> present{};
    for (const auto& o : rows)
        for (int e = 0; e < ElementCount; ++e) {
            present[static_cast<std::size_t>(e)] += o.Station->Screen.Present[e];
            for (int c = 0; c < CheckCount; ++c)
                sum[static_cast<std::size_t>(e)][static_cast<std::size_t>(c)] +=
                    o.Station->Screen.Dropped[e][c];
        }
    log << "Screening, values dropped per test over " << rows.size() << " stations:\n";
    for (int e = 0; e < ElementCount; ++e) {
        log << "  " << ElementNames[e] << " (" << present[static_cast<std::size_t>(e)]
            << " values):";
        for (int c = 0; c < CheckCount; ++c)
            log << " " << CheckNames[c] << " "
                << sum[static_cast<std::size_t>(e)][static_cast<std::size_t>(c)];
        log << "\n";
    }
}

} // namespace

int RunBuild(const TBuildOptions& o, std::ostream& log) {
    std::map<std::string, TCountry> countries;
    std::map<std::string, TSourceInfo> sources;
    std::vector<std::string> names;
    try {
        countries = LoadCountries(o.RegionsDir);
        sources = LoadSources(o.EpwDir + "/SOURCES.csv");
        for (const auto& e : fs::directory_iterator(o.EpwDir)) {
            const std::string n = e.path().filename().string();
            if (e.is_regular_file() && IsWeatherFile(n) &&
                (o.Only.empty() || std::find(o.Only.begin(), o.Only.end(), n) != o.Only.end()))
                names.push_back(n);
        }
    } catch (const std::exception& e) {
        log << "aerolune-databuild: " << e.what() << "\n";
        return 2;
    }
    std::sort(names.begin(), names.end());
    for (const auto& want : o.Only)
        if (std::find(names.begin(), names.end(), want) == names.end()) {
            log << "aerolune-databuild: " << want << ": no such weather file in " << o.EpwDir
                << "\n";
            return 2;
        }
    if (names.empty()) {
        log << "aerolune-databuild: no weather files in " << o.EpwDir << "\n";
        return 2;
    }

    const std::vector<TOutcome> outcomes = BuildAll(o, names, countries, sources, log);

    int skipped = 0;
    std::vector<std::pair<std::string, std::string>> leftOut; // file, reason
    auto skip = [&](const std::string& file, const std::string& reason) {
        log << "Skipped " << file << ": " << reason << "\n";
        leftOut.emplace_back(file, reason);
        ++skipped;
    };
    std::vector<TStation> stations;
    std::set<std::string> iso2s;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        if (!outcomes[i].Ok) {
            skip(names[i], outcomes[i].Error);
            continue;
        }
        iso2s.insert(outcomes[i].Station.Iso2);
        stations.push_back(outcomes[i].Station);
    }

    try {
        log << "Reading the gazetteer\n";
        const TGazetteer gaz(o.GazetteerDir, iso2s);

        // Every row is checked as the viewer will read it.
        std::vector<TRowOut> rows = CheckedRows(stations, gaz, skip);

        LogScreening(rows, log);
        const TWriteSummary sum =
            WriteDataFolder(o.OutDir, std::move(rows), leftOut, countries, gaz);
        log << "Wrote " << sum.Stations << " stations of " << sum.Countries << " countries and "
            << sum.Places << " places of " << sum.PlaceCountries << " countries to "
            << (fs::path(o.OutDir) / "Data").string() << "\n";
    } catch (const std::exception& e) {
        log << "aerolune-databuild: " << e.what() << "\n";
        return 2;
    }
    if (skipped > 0) {
        log << skipped << " weather file(s) skipped\n";
        return 1;
    }
    return 0;
}

} // namespace aerolune::databuild
