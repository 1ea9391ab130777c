// A weather file of the user's made into a station like the shipped ones:
// read (an EPW file, an .epw.xz file, or a .zip archive with one EPW file
// inside), screened and computed by the same method, its country, region and
// state or province taken from the tables written beside the region files.
#pragma once

#include "inputfile.h"
#include "longterm.h"
#include "provstate.h"
#include "station.h"

#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace aerolune::design {

// The largest weather text read (a zip member or an unpacked .xz counts by
// its unpacked size): 30 years of hourly EPW lines are about 50 MB.
inline constexpr std::size_t MaxWeatherBytes = std::size_t{128} << 20;

// The EPW text of a file: the file itself, its unpacked .xz content, or the
// one member of a .zip archive whose name ends in ".epw" (any letter case).
// Sets Member to that member's name (empty for a plain or .xz file). Throws
// EInputError with the reason: unreadable, too large, not text, a zip
// without an EPW file or with several.
std::string ReadWeatherText(const std::string& path, std::string& Member);
// The same for the bytes of a .zip archive in memory.
std::string EpwTextFromZip(const std::string& zipBytes, std::string& Member);

// The outcome of one user's file.
struct TUserStation {
    TStation Station;        // FileName is the file's name (with the member)
    std::string CountryCode; // as the LOCATION line gives it
    bool CountryKnown = false; // the code is in the country table
    bool WmoKnown = false;     // the LOCATION line has a WMO number
    TEpwLocation Location;
    std::size_t Hours = 0;
    int Years = 0;
    int FirstCalendarYear = 0, LastCalendarYear = 0;
    // Of ISD-Lite year files (IsdFiles not empty): the files' names in year
    // order, and the account of their years (used, left out and why, reader
    // errors, screening counts).
    std::vector<std::string> IsdFiles;
    TLongTermResult LongTerm;
};

// Progress of ComputeUserStation: the share done (0 to 100) and what is being
// done. Returning false stops the work: ComputeUserStation then throws
// EStopped.
using TProgressFn = std::function<bool(int percent, const std::string& step)>;
class EStopped : public std::runtime_error {
  public:
    EStopped() : std::runtime_error("stopped") {}
};

// Reads and computes the station of the file at path. A country code the
// table does not know leaves the region, the country and the state or
// province empty (CountryKnown false) for the caller to ask for; nothing is
// invented. Throws EInputError with the reason (the same text as the
// builder's LEFTOUT.csv for a file with too few usable hours).
TUserStation ComputeUserStation(const std::string& path,
                                const std::map<std::string, TCountry>& countries,
                                const TDivisionLookup& divisions,
                                const TProgressFn& progress = {});

// The year files of the ISD-Lite station the paths give: files named
// USAF-WBAN-YEAR.gz, or folders holding them (their other files are passed
// over), in year order; Station gets USAF-WBAN. Throws EInputError with the
// reason: a path that cannot be read, a file of another name, a folder
// without year files, files of two stations (naming both) or two files of
// one year.
std::vector<TIsdYearFile> IsdYearFiles(const std::vector<std::string>& paths,
                                       std::string& Station);

// Whether the paths are meant as ISD-Lite year files: a folder, or a file
// named USAF-WBAN-YEAR.gz.
bool IsIsdLiteInput(const std::vector<std::string>& paths);

// Reads and computes the station of one ISD station's year files (as
// IsdYearFiles takes them) by the long-term method, described as the
// long-term set describes its stations. AppDir is the folder the program's
// data lies in: Data/ (country table, divisions and places, and the
// typical-year rows whose UTC offsets stand for the weather files'), LongTerm/
// (places of its countries) and ISD/ (NOAA's station list
// isd-history.csv.xz, the country outlines countries-50m.json.xz and
// iso_3166-1.json; the station list the user's cache holds is read in place
// of the shipped one when it is newer, see IsdHistoryFile); ZoneInfoDir the time-zone database. Progress as
// ComputeUserStation's (EStopped when stopped). Throws EInputError with the
// reason, for a station with too few usable years the builder's LEFTOUT.csv
// text followed by why each year was left out.
TUserStation ComputeIsdUserStation(const std::vector<std::string>& paths,
                                   const std::string& AppDir, const TProgressFn& progress = {},
                                   const std::string& ZoneInfoDir = "/usr/share/zoneinfo");

// Gives a station the country the user chose (its region and state or
// province follow from it).
void ChooseCountry(TUserStation& u, const TCountry& country, const TDivisionLookup& divisions);

// The row of the station as it is shown before the user has said more:
// a WMO number or country the file lacks reads "unknown" (region 0).
TStationRecord ShownRow(const TUserStation& u);

// "2019", "2004 to 2018" or "" when the file gives no years. For ISD-Lite
// years, the first and last year used.
std::string CalendarYears(const TUserStation& u);

// The source column of a station of the user's ISD-Lite years.
inline constexpr const char* IsdLiteSource = "NOAA ISD-Lite";

// The line of a SOURCES.csv for a user's station: region, country, station,
// wmo, file, source, licence, origin; the file itself is the origin.
std::string UserSourceLine(const TUserStation& u, const std::string& fullPath);

} // namespace aerolune::design
