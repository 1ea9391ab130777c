// What a downloaded ISD-Lite file must be before it enters the cache, and the
// checks on everything that goes into a request: the station id and the
// server address. No network here, so the checks can be tested and fuzzed
// on their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace aerolune::download {

// NOAA's public ISD-Lite folder: BASE/YEAR/USAF-WBAN-YEAR.gz.
inline constexpr const char* DefaultIsdLiteBase = "https://www.ncei.noaa.gov/pub/data/noaa/isd-lite";

// Largest decompressed ISD-Lite year accepted (a full year of hourly lines
// is about 0.55 MB).
inline constexpr std::size_t MaxIsdLiteTextBytes = 16u << 20;

// True for a station id "USAF-WBAN": six characters, digits except that the
// first may be a capital letter (NOAA's list holds a few "A....." ids), a
// dash, and five digits. Nothing else may go into a URL or a file name.
bool IsStationId(std::string_view id);

// True for a year a file name may carry (1901..2099).
bool IsIsdYear(int year);

// "USAF-WBAN-YEAR.gz"; the id must pass IsStationId.
std::string IsdLiteFileName(std::string_view station, int year);

// Empty when `url` may serve as the base address: HTTPS to any host, or
// plain HTTP to a loopback address only (127.0.0.0/8, ::1, localhost); no
// user name, query or fragment. Otherwise the reason, a plain sentence.
std::string CheckServerUrl(const std::string& url);

// Empty when `url` uses the same scheme as `base` and passes CheckServerUrl:
// the only redirects followed.
std::string CheckRedirect(const std::string& base, const std::string& url);

// Empty when `body` is a whole gzip file (one or more members, nothing
// after the last) whose text is ISD-Lite lines of `year`; otherwise the
// reason. Each line is 61 characters: year, month, day and hour in columns
// 1-13 followed by eight right-aligned whole numbers of six columns.
std::string CheckIsdLiteBody(std::string_view body, int year);

// Empty when `line` (without its line end) has the ISD-Lite layout and
// belongs to `year`; otherwise the reason.
std::string CheckIsdLiteLine(std::string_view line, int year);

} // namespace aerolune::download

namespace aerolune::download {

// Empty when `text` is NOAA's station list (isd-history.csv): its header line,
// then lines of eleven quoted fields whose first two make a station id;
// otherwise the reason.
std::string CheckStationListBody(std::string_view text);

// The latest END date ("YYYYMMDD") of a station list's lines, or "" when
// none: of two lists, the one with the later date is the newer.
std::string LatestEndDate(std::string_view text);

} // namespace aerolune::download
