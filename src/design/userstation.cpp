#include "userstation.h"

#include "epwreader.h"
#include "inputfile.h"

#include <zip.h>

#include <algorithm>
#include <memory>

namespace aerolune::design {

namespace {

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
    const std::size_t n = std::min<std::size_t>(text.size(), 4096);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0 || (c < 32 && c != '\r' && c != '\n' && c != '\t'))
            throw EInputError("not a text file (binary data at byte " + std::to_string(i + 1) +
                              "); expected an EPW weather file");
    }
}

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string EpwTextFromZip(const std::string& zipBytes, std::string& Member) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &err);
    if (!src) throw EInputError("cannot read the zip archive");
    std::unique_ptr<zip_t, ZipCloser> z(zip_open_from_source(src, ZIP_RDONLY, &err));
    if (!z) {
        zip_source_free(src);
        const std::string why = zip_error_strerror(&err);
        zip_error_fini(&err);
        throw EInputError("not a readable zip archive (" + why + ")");
    }
    zip_error_fini(&err);
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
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
        if (static_cast<std::size_t>(got) > MaxWeatherBytes - text.size())
            throw EInputError(TooLargeReason(MaxWeatherBytes));
        text.append(buf, static_cast<std::size_t>(got));
    }
    CheckText(text);
    return text;
}

std::string ReadWeatherText(const std::string& path, std::string& Member) {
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
    text = std::string();
    step(35, "Screening the hours");

    TUserStation u;
    u.Location = epw.Location;
    u.CountryCode = epw.Location.Country;
    u.Hours = epw.Hours.size();
    u.Years = epw.Years;
    u.FirstCalendarYear = epw.FirstCalendarYear;
    u.LastCalendarYear = epw.LastCalendarYear;
    u.Station = StationOf(epw, [&] { step(60, "Computing the design conditions"); });
    u.Station.FileName = BaseName(path) + (member.empty() ? "" : "!" + member);
    u.WmoKnown = !u.Station.Row.WMONumber.empty();
    const auto c = countries.find(u.CountryCode);
    u.CountryKnown = c != countries.end();
    if (u.CountryKnown) ChooseCountry(u, c->second, divisions);
    step(100, "Done");
    return u;
}

void ChooseCountry(TUserStation& u, const TCountry& country, const TDivisionLookup& divisions) {
    TEpwLocation loc = u.Location;
    loc.Country = country.Iso3; // the Hawaii rule follows the chosen country
    SetCountry(u.Station, loc, country);
    u.Station.Row.ProvState = ProvStateOf(u.Station, divisions);
    u.CountryKnown = true;
}

TStationRecord ShownRow(const TUserStation& u) {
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
    if (u.FirstCalendarYear == 0) return "";
    if (u.FirstCalendarYear == u.LastCalendarYear) return std::to_string(u.FirstCalendarYear);
    return std::to_string(u.FirstCalendarYear) + " to " + std::to_string(u.LastCalendarYear);
}

std::string UserSourceLine(const TUserStation& u, const std::string& fullPath) {
    const TStationRecord& r = u.Station.Row;
    return std::to_string(r.Region) + "," + CleanText(r.Country) + "," + CleanText(r.Station) +
           "," + CleanText(r.WMONumber) + "," + CleanText(u.Station.FileName) + "," +
           CleanText(u.Location.Source.empty() ? "own weather file" : u.Location.Source) +
           ",the user's own file," + CleanText(fullPath);
}

} // namespace aerolune::design
