/*
 * Computes a station from weather files the user supplies, by one of two routes. A single EPW
 * file, plain or inside a zip archive, is read as text, parsed and passed to StationOf, and its
 * country may be left open until ChooseCountry is called. A set of ISD-Lite year files is first
 * checked to be of one station, then placed and described from the station list, and then computed
 * over all its years. Both routes fill the same TUserStation, from which the functions at the end
 * make what is shown or written. Problems with the input are thrown as EInputError and a stop by
 * the user as EStopped.
 */
#include "userstation.h"

#include "epwreader.h"
#include "inputfile.h"
#include "isddescription.h"
#include "isdhistory.h"
#include "isdlite.h"
#include "isdstations.h"
#include "numconv.h"
#include "weather.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace aerolune::design {

namespace {

// Only s is turned to lower case, so tail must be given in lower case; ".EPW" as tail would never
// match. Only the letters A to Z are folded, independent of the locale.
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = s[s.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

// A weather file is text: a NUL byte (or most control characters) in its
// first lines means some other kind of file.
void CheckText(const std::string& text) {
    // Looks at no more than the first 4096 bytes. Tab, line feed and carriage return are the only
    // bytes below 32 that pass; bytes of 128 and above pass too, so accented names in any encoding
    // are accepted. The position in the message counts from 1.
    const std::size_t n = std::min<std::size_t>(text.size(), 4096);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0 || (c < 32 && c != '\r' && c != '\n' && c != '\t'))
            throw EInputError("not a text file (binary data at byte " + std::to_string(i + 1) +
                              "); expected an EPW weather file");
    }
}

// zip_discard closes the archive without writing anything back, which suits one that is only read.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// A path without a slash is returned whole, and one that ends in a slash gives an empty name.
std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace fs = std::filesystem;

// The divisions of the typical-year set, with the place lists of the
// long-term set for the countries that only it has.
class TAppDivisions : public TDivisionLookup {
  public:
    explicit TAppDivisions(const fs::path& appDir)
        : FTypical((appDir / "Data").string() + "/"), FLongTermDir(appDir / "LongTerm"),
          FTypicalDir(appDir / "Data") {
        // The long-term set is optional. Without its divisions.csv FLongTerm stays null and
        // NearestDivision uses the typical-year set alone.
        if (fs::is_regular_file(FLongTermDir / "divisions.csv"))
            FLongTerm = std::make_unique<TShippedDivisions>(FLongTermDir.string() + "/");
    }
    std::string DivisionName(const std::string& code) const override {
        return FTypical.DivisionName(code);
    }
    std::string DivisionNamed(const std::string& iso2, const std::string& Name) const override {
        return FTypical.DivisionNamed(iso2, Name);
    }
    std::string NearestDivision(const std::string& iso2, double lat, double lon,
                                double MaxKm) const override {
        std::error_code ec;
        // The long-term list is used only when the typical-year set has no place file for the
        // country and the long-term set has one. In every other case the typical-year set answers,
        // also when neither has a file.
        if (FLongTerm && !fs::is_regular_file(FTypicalDir / "Places" / (iso2 + ".csv"), ec) &&
            fs::is_regular_file(FLongTermDir / "Places" / (iso2 + ".csv"), ec))
            return FLongTerm->NearestDivision(iso2, lat, lon, MaxKm);
        return FTypical.NearestDivision(iso2, lat, lon, MaxKm);
    }

  private:
    TShippedDivisions FTypical;
    std::unique_ptr<TShippedDivisions> FLongTerm;
    fs::path FLongTermDir, FTypicalDir;
};

// The UTC offsets of the typical-year stations of a country, from the rows
// of the typical-year set (a row keeps its weather file's offset).
std::vector<TKnownOffset> RowOffsets(const fs::path& dataDir, const std::string& rowCountry) {
    std::vector<TKnownOffset> out;
    std::vector<std::string> f;
    // The country's rows are looked for in each region file, so the caller need not know the
    // region. A file that is absent or cannot be read is passed over, and its offsets are then
    // simply not among the known ones.
    for (int region = 1; region <= 7; ++region) {
        const fs::path file = dataDir / ("region" + std::to_string(region) + ".csv");
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        std::string text;
        try {
            // The limit is 64 MiB.
            text = ReadInputFile(file.string(), 64u << 20);
        } catch (const EInputError&) {
            continue;
        }
        std::size_t at = 0;
        // A last line without a line feed is still read: end becomes the size of the text, and at
        // then moves past it and ends the loop.
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            SplitRow(text.substr(at, end - at), ',', f);
            at = end + 1;
            double lat = 0, lon = 0, utc = 0;
            // Ten fields are needed because index 9, the offset in hours, is the last one read. A
            // row whose numbers do not parse is skipped. Offsets are kept in whole minutes, so 5.5
            // becomes 330 and -3.5 becomes -210.
            if (f.size() > 9 && f[1] == rowCountry && TryStrToFloat(f[5], lat) &&
                TryStrToFloat(f[6], lon) && TryStrToFloat(f[9], utc))
                out.push_back({lat, lon, static_cast<int>(std::lround(utc * 60))});
        }
    }
    return out;
}

} // namespace

// One folder or one matching file name is enough to choose the ISD-Lite route. In a mixed list the
// other files are then refused by IsdYearFiles with a message that names them.
bool IsIsdLiteInput(const std::vector<std::string>& paths) {
    for (const auto& p : paths) {
        std::error_code ec;
        std::string id;
        int year = 0;
        if (fs::is_directory(p, ec) || ParseIsdFileName(p, id, year)) return true;
    }
    return false;
}

std::vector<TIsdYearFile> IsdYearFiles(const std::vector<std::string>& paths,
                                       std::string& Station) {
    Station.clear();
    // Being ordered by year, the map makes the result ascend whatever the order of the arguments.
    // Callers rely on this when they take the first and last file as the ends of the period.
    std::map<int, std::string> byYear;
    std::string firstFile;
    auto add = [&](const std::string& path) {
        std::string id;
        int year = 0;
        // The result is not tested because each caller has already parsed the name successfully.
        ParseIsdFileName(path, id, year);
        // The first file fixes the station and the later ones must match it. Its name is kept so
        // that the message can show one file of each station.
        if (Station.empty()) {
            Station = id;
            firstFile = BaseName(path);
        } else if (id != Station) {
            throw EInputError("the files are of two stations, " + Station + " (" + firstFile +
                              ") and " + id + " (" + BaseName(path) +
                              "); give the year files of one station");
        }
        // Giving the same path twice is harmless, for instance a folder together with a file in
        // it. Two different paths for one year are refused, since nothing here tells which to use.
        const auto [it, added] = byYear.emplace(year, path);
        if (!added && fs::path(it->second) != fs::path(path))
            throw EInputError("two files of the year " + std::to_string(year) + ": " + it->second +
                              " and " + path);
    };
    for (const auto& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::vector<std::string> names;
            fs::directory_iterator it(p, ec);
            if (ec) throw EInputError("cannot read the folder " + p + " (" + ec.message() + ")");
            for (const auto& e : it) {
                std::string id;
                int year = 0;
                const std::string n = e.path().filename().string();
                // Other files in a folder are ignored without a message, whereas a file named
                // directly by the user must be an ISD-Lite year file or the call fails.
                if (ParseIsdFileName(n, id, year) && e.is_regular_file(ec))
                    names.push_back(e.path().string());
            }
            if (names.empty())
                throw EInputError("no ISD-Lite year files (USAF-WBAN-YEAR.gz) in the folder " + p);
            // A folder is listed in no particular order; sorting makes the file named in an error
            // the same on each run.
            std::sort(names.begin(), names.end());
            for (const auto& n : names)
                add(n);
        } else if (!fs::is_regular_file(p, ec)) {
            throw EInputError("cannot read " + p + " (no such file)");
        } else {
            std::string id;
            int year = 0;
            if (!ParseIsdFileName(p, id, year))
                throw EInputError(BaseName(p) +
                                  " is not an ISD-Lite year file (its name is not "
                                  "USAF-WBAN-YEAR.gz)");
            add(p);
        }
    }
    if (byYear.empty()) throw EInputError("no ISD-Lite year files given");
    std::vector<TIsdYearFile> out;
    for (const auto& [year, path] : byYear)
        out.push_back({year, path});
    return out;
}

TUserStation ComputeIsdUserStation(const std::vector<std::string>& paths,
                                   const std::string& AppDir, const TProgressFn& progress,
                                   const std::string& ZoneInfoDir) {
    // A progress function is optional. When it returns false the exception leaves the whole
    // computation, also from within ComputeLongTerm, which reports through this same step.
    auto step = [&](int percent, const std::string& what) {
        if (progress && !progress(percent, what)) throw EStopped();
    };
    step(0, "Finding the year files");
    std::string id;
    // Comes first because it yields the station id that Describe needs, and because a wrong choice
    // of files then fails before the large tables are loaded.
    const std::vector<TIsdYearFile> files = IsdYearFiles(paths, id);

    step(2, "Reading NOAA's station list");
    const fs::path app(AppDir);
    const auto countries = LoadCountryTable((app / "Data" / "countries.csv").string());
    const TAppDivisions divisions(app);
    const auto history = LoadIsdHistory(IsdHistoryFile(AppDir));
    step(6, "Placing the station");
    const TCountryOutlines outlines((app / "ISD" / "countries-50m.json.xz").string(),
                                    LoadIsoNumeric((app / "ISD").string()));
    const auto zones = LoadZoneTab((fs::path(ZoneInfoDir) / "zone.tab").string());
    // The last argument is a callback, so the region files are read only if it is called. An
    // unknown country code gives an empty list, not an error.
    TIsdDescriber describer(history, outlines, countries, zones, ZoneInfoDir,
                            [&](const std::string& iso3) {
                                const auto c = countries.find(iso3);
                                return c == countries.end()
                                           ? std::vector<TKnownOffset>()
                                           : RowOffsets(app / "Data", c->second.RowName);
                            });
    TUserStation u;
    int offset = 0;
    // Fills the identity in u.Station and the UTC offset, both of which ComputeLongTerm takes
    // below. A text that is not empty is the reason for failure.
    const std::string why = describer.Describe(id, u.Station, offset);
    if (!why.empty()) throw EInputError("station " + id + ": " + why);

    const int total = static_cast<int>(files.size());
    step(10, "Reading and screening the year " + std::to_string(files.front().Year));
    u.LongTerm = ComputeLongTerm(files, offset, u.Station.Row, [&](int done, int all) {
        const int at = std::min(done, all - 1);
        // Reading the years takes the span from 10 to 95 percent. With 15 of 30 years done the
        // integer division gives 10 + 1275 / 30 = 52. When done equals all there is no next year
        // to name, so the text changes to the final computation.
        step(10 + 85 * done / std::max(1, all),
             done < all ? "Reading and screening the year " + std::to_string(files[static_cast<std::size_t>(at)].Year) + " (" +
                              std::to_string(done + 1) + " of " + std::to_string(total) + ")"
                        : "Computing the design conditions");
    });
    const TLongTermResult& r = u.LongTerm;
    if (static_cast<int>(r.Years.size()) < longterm::MinYears) {
        std::string reason = std::to_string(r.Years.size()) + " usable years of " +
                             std::to_string(files.size()) + "; at least " +
                             std::to_string(longterm::MinYears) + " needed";
        for (const auto& [year, yearWhy] : r.LeftOut) {
            reason += "; " + std::to_string(year) + " left out: " + yearWhy;
            // Why a file was unusable: the reader's error for the file as a whole.
            for (const auto& e : r.Errors)
                if (e.Line == 0 && e.File.size() >= 7 &&
                    e.File.compare(e.File.size() - 7, 4, std::to_string(year)) == 0)
                    reason += " (" + e.Message() + ")";
        }
        throw EInputError(reason);
    }
    for (const auto& f : files)
        u.IsdFiles.push_back(BaseName(f.Path));
    u.Station.Screen = r.Screen;
    u.Station.FirstYear = r.FirstYear();
    u.Station.LastYear = r.LastYear();
    // The files ascend by year, so the name of a longer period runs from the earliest file to the
    // latest.
    u.Station.FileName = u.IsdFiles.size() == 1
                             ? u.IsdFiles.front()
                             : u.IsdFiles.front() + " to " + u.IsdFiles.back();
    const TStationRecord& row = u.Station.Row;
    // There is no LOCATION line on this route, so the location is put together from the finished
    // row, which lets later code treat both kinds of station alike.
    u.Location.City = row.Station;
    u.Location.State = u.Station.EpwState;
    u.Location.WMO = row.WMONumber;
    u.Location.Latitude = row.Latitude;
    u.Location.Longitude = row.Longitude;
    u.Location.TimeZone = row.UTC;
    u.Location.Elevation = row.Elevation;
    u.Location.Source = IsdLiteSource;
    // The table is keyed by the three-letter code while the station carries the two-letter one,
    // hence the search by value.
    for (const auto& [iso3, c] : countries)
        if (c.Iso2 == u.Station.Iso2) u.CountryCode = iso3;
    u.Location.Country = u.CountryCode;
    u.CountryKnown = true;
    u.WmoKnown = !row.WMONumber.empty();
    // Needs the station's country and coordinates in place, so it follows Describe.
    u.Station.Row.ProvState = ProvStateOf(u.Station, divisions);
    u.Hours = r.Screen.Hours;
    u.Years = static_cast<int>(r.Years.size());
    u.FirstCalendarYear = r.FirstYear();
    u.LastCalendarYear = r.LastYear();
    step(100, "Done");
    return u;
}

std::string EpwTextFromZip(const std::string& zipBytes, std::string& Member) {
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves ownership of the bytes with the caller, so zipBytes must outlive the archive
    // opened on them.
    zip_source_t* src = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &err);
    if (!src)
        throw EInputError("cannot read the zip archive (" + std::string(zip_error_strerror(&err)) +
                          ")");
    std::unique_ptr<zip_t, ZipCloser> z(zip_open_from_source(src, ZIP_RDONLY, &err));
    if (!z) {
        // A successful open hands the source to the archive, which frees it on closing. After a
        // failed open it is still ours and must be freed here. The message is copied before
        // zip_error_fini because it belongs to err.
        zip_source_free(src);
        const std::string why = zip_error_strerror(&err);
        zip_error_fini(&err);
        throw EInputError("not a readable zip archive (" + why + ")");
    }
    zip_error_fini(&err);
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    // Indexes are collected, not names, and all entries are looked at, so that an archive with
    // several EPW files can be refused with their number instead of one being picked silently.
    std::vector<zip_uint64_t> epws;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0);
        if (!name) continue;
        const std::string s = name;
        // Archives made on a Mac carry a shadow copy of each file.
        if (s.rfind("__MACOSX/", 0) == 0 || BaseName(s).rfind("._", 0) == 0) continue;
        if (EndsWithNoCase(s, ".epw")) epws.push_back(static_cast<zip_uint64_t>(i));
    }
    if (epws.empty()) throw EInputError("the zip archive holds no EPW file (*.epw)");
    if (epws.size() > 1)
        throw EInputError("the zip archive holds " + std::to_string(epws.size()) +
                          " EPW files; unpack it and open one of them");
    Member = zip_get_name(z.get(), epws[0], 0);
    // Declared after z, so it is destroyed first and the member is closed before its archive.
    std::unique_ptr<zip_file_t, ZipFileCloser> f(zip_fopen_index(z.get(), epws[0], 0));
    if (!f)
        throw EInputError("cannot unpack " + Member + " from the zip archive (" +
                          zip_strerror(z.get()) + ")");
    std::string text;
    char buf[1 << 16];
    for (;;) {
        const zip_int64_t got = zip_fread(f.get(), buf, sizeof buf);
        if (got < 0)
            throw EInputError("cannot unpack " + Member + " from the zip archive (" +
                              zip_file_strerror(f.get()) + ")");
        if (got == 0) break;
        // The size is checked on the bytes really unpacked, since a small archive can expand
        // greatly. The test comes before the append, so text never exceeds the limit and the
        // unsigned subtraction cannot wrap.
        if (static_cast<std::size_t>(got) > MaxWeatherBytes - text.size())
            throw EInputError(TooLargeReason(MaxWeatherBytes));
        text.append(buf, static_cast<std::size_t>(got));
    }
    CheckText(text);
    return text;
}

std::string ReadWeatherText(const std::string& path, std::string& Member) {
    // An empty Member tells the caller that the file was not an archive. The choice goes by the
    // file name alone, and the size limit holds for the archive as well as for the text unpacked
    // from it.
    Member.clear();
    if (EndsWithNoCase(path, ".zip"))
        return EpwTextFromZip(ReadInputFile(path, MaxWeatherBytes), Member);
    std::string text = ReadInputFile(path, MaxWeatherBytes);
    CheckText(text);
    return text;
}

TUserStation ComputeUserStation(const std::string& path,
                                const std::map<std::string, TCountry>& countries,
                                const TDivisionLookup& divisions, const TProgressFn& progress) {
    auto step = [&](int percent, const char* what) {
        if (progress && !progress(percent, what)) throw EStopped();
    };
    step(0, "Reading the file");
    std::string member;
    std::string text = ReadWeatherText(path, member);
    step(20, "Reading the hours");
    TEpwData epw = ParseEpw(text);
    // Assigning a new string releases the memory of the text, which is no longer needed once
    // parsed; clear() would normally keep it allocated.
    text = std::string();
    step(35, "Screening the hours");

    TUserStation u;
    u.Location = epw.Location;
    u.CountryCode = epw.Location.Country;
    // The count is taken before StationOf is given epw, so it is the number of hours read from the
    // file.
    u.Hours = epw.Hours.size();
    u.Years = epw.Years;
    u.FirstCalendarYear = epw.FirstCalendarYear;
    u.LastCalendarYear = epw.LastCalendarYear;
    // The callback reports progress from within StationOf, so the user can also stop there.
    u.Station = StationOf(epw, [&] { step(60, "Computing the design conditions"); });
    // A member of an archive is shown after an exclamation mark, as in "data.zip!site.epw".
    u.Station.FileName = BaseName(path) + (member.empty() ? "" : "!" + member);
    u.WmoKnown = !u.Station.Row.WMONumber.empty();
    const auto c = countries.find(u.CountryCode);
    u.CountryKnown = c != countries.end();
    // With an unknown code the region, country and province stay open. CountryKnown remains false
    // until ChooseCountry is called with a country, and ShownRow hides those fields meanwhile.
    if (u.CountryKnown) ChooseCountry(u, c->second, divisions);
    step(100, "Done");
    return u;
}

void ChooseCountry(TUserStation& u, const TCountry& country, const TDivisionLookup& divisions) {
    // Works on a copy, so u.Location and u.CountryCode keep what the file said. It may be called
    // again with another country, and the province is then looked up anew, after SetCountry
    // because it depends on the country.
    TEpwLocation loc = u.Location;
    loc.Country = country.Iso3; // the Hawaii rule follows the chosen country
    SetCountry(u.Station, loc, country);
    u.Station.Row.ProvState = ProvStateOf(u.Station, divisions);
    u.CountryKnown = true;
}

TStationRecord ShownRow(const TUserStation& u) {
    // The placeholders go into a copy only. The stored row keeps its empty WMO number, which other
    // code can still test.
    TStationRecord r = u.Station.Row;
    if (!u.WmoKnown) r.WMONumber = "unknown";
    if (!u.CountryKnown) {
        r.Region = 0;
        r.Country = "unknown";
        r.ProvState.clear();
    }
    return r;
}

std::string CalendarYears(const TUserStation& u) {
    // Year 0 means that the calendar years are not known. Otherwise 2001 and 2001 give "2001",
    // while 1991 and 2020 give "1991 to 2020".
    if (u.FirstCalendarYear == 0) return "";
    if (u.FirstCalendarYear == u.LastCalendarYear) return std::to_string(u.FirstCalendarYear);
    return std::to_string(u.FirstCalendarYear) + " to " + std::to_string(u.LastCalendarYear);
}

std::string UserSourceLine(const TUserStation& u, const std::string& fullPath) {
    // Writes eight comma-separated fields from the stored row, not from ShownRow, so no "unknown"
    // placeholder is put in. No line end is added; that is left to the caller.
    const TStationRecord& r = u.Station.Row;
    return std::to_string(r.Region) + "," + CleanText(r.Country) + "," + CleanText(r.Station) +
           "," + CleanText(r.WMONumber) + "," + CleanText(u.Station.FileName) + "," +
           CleanText(u.Location.Source.empty() ? "own weather file" : u.Location.Source) +
           ",the user's own file," + CleanText(fullPath);
}

} // namespace aerolune::design
