// The long-term build: every station of the ISD-Lite folders, its years
// taken from the most trusted folder that has them, described from NOAA's
// station list and computed over all its usable years.
#include "builder.h"

#include "datafolder.h"
#include "inputfile.h"
#include "isddescription.h"
#include "isdlite.h"
#include "isdstations.h"
#include "longterm.h"
#include "numconv.h"
#include "places.h"
#include "vaporel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

namespace aerolune::databuild {

namespace fs = std::filesystem;

namespace {

// The folders in order of trust, with the source each stands for.
struct TIsdFolder {
    // Both the subfolder of the ISD folder and the folder value looked up in its SOURCES.csv.
    const char* Name;
    const char* Source;
};
// The order matters twice: the first folder that holds a year supplies it, and a station's sources
// are listed in this order.
const TIsdFolder IsdFolders[] = {{"lite", "NOAA ISD-Lite"},
                                 {"from-lcd", "NOAA LCD hourly converted to ISD-Lite"},
                                 {"temp-only", "NOAA ISD hourly temperatures"}};

// Carries one station through the build: filled while describing, computed by a single worker
// thread, then read when the results are gathered.
struct TStationInput {
    std::string Id;
    std::vector<TIsdYearFile> Files;
    std::vector<std::string> Folders; // folders the years come from, in trust order
    TStation Station;
    int Offset = 0;  // minutes from UTC
    std::string Why; // not empty: left out before computing
    TLongTermResult Result;
};

// isd/SOURCES.csv: one row per station and folder.
std::map<std::pair<std::string, std::string>, TSourceInfo> LoadIsdSources(const std::string& file) {
    std::istringstream in(ReadInputFile(file));
    std::string line;
    std::getline(in, line);
    const auto head = SplitCsvLine(line);
    // Columns are found by their header name, so their order in the file is free and extra ones
    // are ignored. A missing one stops the load.
    auto col = [&](const std::string& name) {
        const auto i = std::find(head.begin(), head.end(), name);
        if (i == head.end()) throw EInputError(file + ": no column " + name);
        return static_cast<std::size_t>(i - head.begin());
    };
    const std::size_t id = col("station_id"), folder = col("folder"), repo = col("source_repo"),
                      commit = col("source_commit"), path = col("source_path"),
                      licence = col("licence");
    std::map<std::pair<std::string, std::string>, TSourceInfo> out;
    while (std::getline(in, line)) {
        if (line.empty() || line == "\r") continue;
        const auto f = SplitCsvLine(line);
        // The column indexes are all below the header's size, so this check keeps every field
        // access below in range.
        if (f.size() < head.size()) throw EInputError(file + ": short row");
        // The empty first value is the source tag, which RunLongTermBuild sets later. A repeated
        // station and folder replaces the earlier row.
        out[{f[id], f[folder]}] = {"", f[licence], f[repo], f[commit], f[path]};
    }
    return out;
}

// Standard UTC offsets (minutes) of the typical-year weather files of one
// country, from their LOCATION lines, with their positions.
std::vector<TKnownOffset> EpwOffsets(const std::string& epwDir, const std::string& iso3) {
    std::vector<TKnownOffset> out;
    // The weather file folder is optional: without it the list is empty and no offsets come from
    // here.
    if (epwDir.empty() || !fs::is_directory(epwDir)) return out;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(epwDir)) {
        const std::string n = e.path().filename().string();
        // The underscore is part of the comparison, so for "DEU" the name must begin with "DEU_"
        // and a longer first word does not match.
        if (n.compare(0, iso3.size() + 1, iso3 + "_") == 0) names.push_back(n);
    }
    // The order of a directory listing is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    for (const auto& n : names) {
        // The LOCATION line is the first line.
        const std::string text = ReadInputHead((fs::path(epwDir) / n).string(), 4096);
        // If the part read holds no line end, find gives npos and the whole text is split.
        const auto f = SplitCsvLine(text.substr(0, text.find('\n')));
        double lat = 0, lon = 0, tz = 0;
        // Hours become minutes by rounding, which keeps part-hour zones exact: 5.75 gives 345 and
        // -3.5 gives -210. A file whose first line does not fit is passed over.
        if (f.size() >= 9 && f[0] == "LOCATION" && TryStrToFloat(f[6], lat) &&
            TryStrToFloat(f[7], lon) && TryStrToFloat(f[8], tz))
            out.push_back({lat, lon, static_cast<int>(std::lround(tz * 60))});
    }
    return out;
}

std::string Join(const std::vector<std::string>& parts, const std::string& sep) {
    std::string s;
    for (const auto& p : parts)
        s += (s.empty() ? "" : sep) + p;
    return s;
}

} // namespace

// Works in three stages: read the inputs and describe the stations on one thread, compute the
// statistics on several, then gather and write on one again. Returns 2 when an input or output
// step fails, 1 when the set was written but something was left out, otherwise 0.
int RunLongTermBuild(const TLongTermOptions& o, std::ostream& log) {
    std::map<std::string, TCountry> countries;
    std::map<std::string, TIsdStationInfo> history;
    std::vector<TZoneEntry> zones;
    std::map<std::pair<std::string, std::string>, TSourceInfo> sources;
    std::map<std::string, TStationInput> inputs;
    std::vector<std::pair<std::string, std::string>> leftOut; // file, reason
    try {
        countries = LoadCountries(o.RegionsDir);
        history = LoadIsdHistory(o.HistoryFile);
        zones = LoadZoneTab(o.ZoneInfoDir + "/zone.tab");
        sources = LoadIsdSources(o.IsdDir + "/SOURCES.csv");
        const TCountryOutlines outlines(o.OutlinesFile, LoadIsoNumeric(o.RegionsDir));
        log << "Reading the station list and the outlines\n";

        // Every year file, from the most trusted folder that has it.
        std::map<std::string, std::map<int, std::pair<std::string, std::string>>> years;
        for (const auto& folder : IsdFolders) {
            const fs::path dir = fs::path(o.IsdDir) / folder.Name;
            // A folder that does not exist is skipped; only finding no year file in any of them
            // ends the build.
            if (!fs::is_directory(dir)) continue;
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(dir))
                if (e.is_regular_file()) names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            for (const auto& n : names) {
                std::string id;
                int year = 0;
                // Checked before the --only filter, because the station id comes from the name. A
                // badly named file is therefore listed even in a limited build.
                if (!ParseIsdFileName(n, id, year)) {
                    leftOut.emplace_back(std::string(folder.Name) + "/" + n,
                                         "the name is not USAF-WBAN-YEAR.gz");
                    continue;
                }
                if (!o.Only.empty() && std::find(o.Only.begin(), o.Only.end(), id) == o.Only.end())
                    continue;
                // try_emplace leaves an existing year alone. If 2005 is in both lite and
                // temp-only, the lite file stays because that folder was read first.
                years[id].try_emplace(year, (dir / n).string(), folder.Name);
            }
        }
        if (years.empty()) {
            log << "aerolune-databuild: no ISD-Lite year files in " << o.IsdDir << "\n";
            return 2;
        }

        // Describe each station (one thread: the time zone is looked up through TZ).
        TIsdDescriber describer(
            history, outlines, countries, zones, o.ZoneInfoDir,
            [&](const std::string& iso3) { return EpwOffsets(o.EpwDir, iso3); });
        // The inner map is ordered by year, so Files comes out in ascending years.
        for (const auto& [id, ys] : years) {
            TStationInput& in = inputs[id];
            in.Id = id;
            for (const auto& [y, pf] : ys) {
                in.Files.push_back({y, pf.first});
                if (std::find(in.Folders.begin(), in.Folders.end(), pf.second) == in.Folders.end())
                    in.Folders.push_back(pf.second);
            }
            // The folders were collected in year order: 1990 from temp-only and 1991 from lite
            // gives temp-only first. Sorting by rank puts lite in front, so the main source below
            // is the most trusted one.
            std::sort(in.Folders.begin(), in.Folders.end(), [](const auto& a, const auto& b) {
                auto rank = [](const std::string& f) {
                    for (std::size_t i = 0; i < std::size(IsdFolders); ++i)
                        if (f == IsdFolders[i].Name) return i;
                    return std::size(IsdFolders);
                };
                return rank(a) < rank(b);
            });
            const std::string why = describer.Describe(id, in.Station, in.Offset);
            if (!why.empty()) {
                in.Why = why;
                continue;
            }
            TStation& s = in.Station;
            std::vector<std::string> tags;
            for (const auto& f : in.Folders) {
                for (const auto& folder : IsdFolders)
                    if (f == folder.Name) tags.push_back(folder.Source);
                const auto src = sources.find({id, f});
                // A station needs a source row for each folder it uses; one missing row leaves out
                // the whole station.
                if (src == sources.end()) {
                    in.Why = "not listed in SOURCES.csv for " + f;
                    break;
                }
                // An empty repository marks the first folder, whose record is taken whole. Later
                // folders are appended to the path, since SOURCES.csv has a single origin field,
                // and a licence is added only if its text is not already there.
                if (s.Source.Repo.empty()) {
                    s.Source = src->second;
                } else {
                    s.Source.Path += " + https://github.com/" + src->second.Repo + " commit " +
                                     src->second.Commit + " " + src->second.Path;
                    if (s.Source.Licence.find(src->second.Licence) == std::string::npos)
                        s.Source.Licence += "; " + src->second.Licence;
                }
            }
            // Set after the loop because copying the first source record overwrites the tag with
            // an empty one.
            s.Source.SourceTag = Join(tags, " + ");
        }
    } catch (const std::exception& e) {
        log << "aerolune-databuild: " << e.what() << "\n";
        return 2;
    }

    // The statistics, in parallel; the results keep the order of the ids.
    std::vector<TStationInput*> work;
    // The map is complete by now and its nodes do not move, so the pointers stay valid and each
    // worker writes to a different station.
    for (auto& [id, in] : inputs)
        if (in.Why.empty()) work.push_back(&in);
    // next hands out the work; done counts finished stations, which may end in another order.
    std::atomic<std::size_t> next{0}, done{0};
    std::mutex logMutex;
    auto run = [&] {
        // The atomic increment gives each index to one thread only, and a thread stops at its
        // first index past the end.
        for (std::size_t i; (i = next++) < work.size();) {
            TStationInput& in = *work[i];
            in.Result = ComputeLongTerm(in.Files, in.Offset, in.Station.Row);
            // The result of the increment is kept, as reading done again could show another
            // thread's count. With 23 stations the messages come at 10, 20 and 23.
            const std::size_t n = ++done;
            if (n % 10 == 0 || n == work.size()) {
                std::lock_guard<std::mutex> lock(logMutex);
                log << "Processed " << n << " of " << work.size() << " stations\n";
                log.flush();
            }
        }
    };
    std::vector<std::thread> threads;
    // No more threads than stations, but at least one. With 8 jobs and 3 stations it is 3: two
    // started here and the calling thread, which works too.
    const unsigned jobs =
        std::max(1u, std::min<unsigned>(o.Jobs, static_cast<unsigned>(work.size())));
    for (unsigned t = 1; t < jobs; ++t)
        threads.emplace_back(run);
    run();
    // All workers must have ended before their results are read below.
    for (auto& t : threads)
        t.join();

    std::vector<TStation> stations;
    std::set<std::string> iso2s;
    std::size_t errors = 0;
    // Walks the map and not the order of completion, so the output does not depend on thread
    // timing.
    for (auto& [id, in] : inputs) {
        if (!in.Why.empty()) {
            leftOut.emplace_back(id, in.Why);
            continue;
        }
        const TLongTermResult& r = in.Result;
        errors += r.Errors.size();
        // Only errors without a line number and skipped years are logged one by one; the others
        // appear just in the total.
        for (const auto& e : r.Errors)
            if (e.Line == 0 || e.Reason.find("year skipped") != std::string::npos)
                log << "  " << e.Message() << "\n";
        for (const auto& [year, why] : r.LeftOut)
            leftOut.emplace_back(id + "-" + std::to_string(year) + ".gz", "year left out: " + why);
        // The years left out were listed above, so a station dropped here appears in LEFTOUT.csv
        // with both its years and this reason.
        if (static_cast<int>(r.Years.size()) < longterm::MinYears) {
            leftOut.emplace_back(id, std::to_string(r.Years.size()) + " usable years of " +
                                         std::to_string(in.Files.size()) + "; at least " +
                                         std::to_string(longterm::MinYears) + " needed");
            continue;
        }
        TStation s = in.Station;
        s.Screen = r.Screen;
        s.FirstYear = r.FirstYear();
        s.LastYear = r.LastYear();
        // Collected first because the gazetteer below is built with the countries that have a
        // station.
        iso2s.insert(s.Iso2);
        stations.push_back(std::move(s));
    }
    log << errors << " reader errors (bad lines skipped, bad files skipped)\n";

    int skipped = 0;
    try {
        log << "Reading the gazetteer\n";
        const TGazetteer gaz(o.GazetteerDir, iso2s);
        // The rows point into stations, so that vector must not change from here until
        // WriteDataFolder returns.
        std::vector<TRowOut> rows =
            CheckedRows(stations, gaz, [&](const std::string& file, const std::string& reason) {
                leftOut.emplace_back(file, reason);
            });
        // Sorted and counted only after CheckedRows, which can still add refused stations to the
        // list.
        std::sort(leftOut.begin(), leftOut.end());
        skipped = static_cast<int>(leftOut.size());
        const TWriteSummary sum =
            WriteDataFolder(o.OutDir, std::move(rows), leftOut, countries, gaz, true);
        log << "Wrote " << sum.Stations << " stations of " << sum.Countries << " countries to "
            << (fs::path(o.OutDir) / "LongTerm").string() << "; " << skipped
            << " stations or years left out (LEFTOUT.csv)\n";
    } catch (const std::exception& e) {
        log << "aerolune-databuild: " << e.what() << "\n";
        return 2;
    }
    // A single left-out year or misnamed file is enough for 1, although the set has been written.
    return skipped > 0 ? 1 : 0;
}

} // namespace aerolune::databuild
