/*
 * Turns a station's yearly gzip files into one time-ordered run of hourly records.
 * ReadIsdLiteStation hands the paths to ReadIsdLiteFile, which checks the name, unpacks the whole
 * file into memory and has the text split, checked and converted line by line. Faults are
 * collected as TIsdError entries beside the good data: the EGzip that Gunzip throws is caught in
 * ReadIsdLiteFile. The year in the file name governs the rest, since lines of another year are
 * refused and the final merge relies on that.
 */
#include "isdlite.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <tuple>

namespace aerolune::design {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t LineWidth = 61;
constexpr int Missing = -9999;

std::string BaseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// A right-aligned whole number in text[from, from + width): blanks, an
// optional '-', digits. False when the field is anything else.
bool Field(std::string_view text, std::size_t from, std::size_t width, int& value) {
    // text is indexed without a bounds check, so the caller must first make sure that it reaches
    // from + width.
    std::size_t i = from;
    const std::size_t end = from + width;
    while (i < end && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < end && text[i] == '-') negative = true, ++i;
    if (i == end) return false;
    long v = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

// The marker is compared before the division, or -9999 would come out as a reading of -999.9. A
// value of 253 gives 25.3.
double Tenths(int v) {
    return v == Missing ? NaN : v / 10.0;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when 400 divides them: 2000 has a 29 February, 1900 has not.
    // month must be 1..12, as it indexes the table.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The whole content of a gzip file; throws the reason with the number of
// lines read before the fault.
struct EGzip {
    std::string Reason;
    int Line = 0;
};

// The most a year file may unpack to: a leap year's 8,784 lines take about
// 540 kB, so a larger file is no year file (and a user's file must not fill
// the memory).
constexpr std::size_t MaxYearBytes = std::size_t{8} << 20;

std::string Gunzip(const std::string& path) {
    {
        // zlib's gzread hands a file without the gzip header through unchanged, so plain text
        // would pass as unpacked data; the first two bytes are tested before zlib opens the file.
        std::ifstream probe(path, std::ios::binary);
        if (!probe) throw EGzip{"cannot be opened", 0};
        char magic[2] = {0, 0};
        probe.read(magic, 2);
        if (probe.gcount() != 2 || static_cast<unsigned char>(magic[0]) != 0x1f ||
            static_cast<unsigned char>(magic[1]) != 0x8b)
            throw EGzip{"not a gzip file", 0};
    }
    gzFile f = gzopen(path.c_str(), "rb");
    if (f == nullptr) throw EGzip{"cannot be opened", 0};
    std::string out;
    out.reserve(1 << 20);
    char buf[1 << 16];
    for (;;) {
        const int n = gzread(f, buf, sizeof buf);
        if (n < 0) {
            int code = 0;
            // The message belongs to f, so it is copied before gzclose frees it.
            const std::string why = gzerror(f, &code);
            gzclose(f);
            throw EGzip{"corrupt gzip data (" + why + ")",
                        static_cast<int>(std::count(out.begin(), out.end(), '\n')) + 1};
        }
        if (n == 0) break;
        // out.size() stays at or below the limit, so the subtraction cannot wrap; testing before
        // the append keeps it so.
        if (static_cast<std::size_t>(n) > MaxYearBytes - out.size()) {
            gzclose(f);
            throw EGzip{"more than " + std::to_string(MaxYearBytes >> 20) +
                            " MB unpacked; a year holds at most 8,784 lines",
                        0};
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    int code = 0;
    gzerror(f, &code);
    const int closed = gzclose(f);
    // zlib reports a stream cut short only at the end: Z_BUF_ERROR.
    if (code != Z_OK || closed != Z_OK)
        throw EGzip{"the file ends early (truncated gzip data)",
                    static_cast<int>(std::count(out.begin(), out.end(), '\n')) + 1};
    return out;
}

} // namespace

std::string TIsdError::Message() const {
    return Line > 0 ? File + " line " + std::to_string(Line) + ": " + Reason : File + ": " + Reason;
}

long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so that a leap day falls at the year's end and the month
    // lengths follow one formula. 1970-01-01 is taken as year 1969, day 306: era 4 and day 135,080
    // of its 400 years, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int& year, int& month, int& day) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March = 0, so 10 and 11 are January and February, which belong to the
    // next civil year; the last line adds that 1 back.
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool ParseIsdFileName(const std::string& path, std::string& station, int& year) {
    const std::string n = BaseName(path);
    // NNNNNN-NNNNN-YYYY.gz; the USAF part may hold letters (A00001).
    if (n.size() != 20 || n[6] != '-' || n[12] != '-' || n.compare(17, 3, ".gz") != 0) return false;
    // All characters before ".gz" are checked, so std::stoi below gets four digits and cannot
    // throw. 012345-67890-2019.gz gives station 012345-67890 and year 2019.
    for (std::size_t i = 0; i < 17; ++i) {
        if (i == 6 || i == 12) continue;
        const char c = n[i];
        const bool digit = c >= '0' && c <= '9';
        if (!(digit || (i < 6 && c >= 'A' && c <= 'Z'))) return false;
    }
    station = n.substr(0, 12);
    year = std::stoi(n.substr(13, 4));
    return true;
}

std::string ParseIsdLiteLine(std::string_view line, int year, TIsdLineFields& fields) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() != LineWidth)
        return "line is " + std::to_string(line.size()) + " characters wide, not 61";
    int f[12] = {};
    static constexpr std::size_t starts[12] = {0, 4, 7, 10, 13, 19, 25, 31, 37, 43, 49, 55};
    static constexpr std::size_t widths[12] = {4, 3, 3, 3, 6, 6, 6, 6, 6, 6, 6, 6};
    // The width test above must come first, as Field reads these columns unchecked. They adjoin: 0
    // + 4 = 4, 4 + 3 = 7, up to 55 + 6 = 61.
    for (int k = 0; k < 12; ++k)
        if (!Field(line, starts[k], widths[k], f[k])) return "a field is not a whole number";
    if (f[0] != year)
        return "year " + std::to_string(f[0]) + " in a file of " + std::to_string(year);
    // The month's range is tested before DaysInMonth uses it as an index. fields is written only
    // after this last test, so a refused line leaves it as it was.
    if (f[1] < 1 || f[1] > 12 || f[2] < 1 || f[2] > DaysInMonth(f[0], f[1]) || f[3] < 0 || f[3] > 23)
        return "no such date or hour";
    fields.Year = f[0];
    fields.Month = f[1];
    fields.Day = f[2];
    fields.Hour = f[3];
    std::copy(f + 4, f + 12, fields.Values);
    return {};
}

std::string CheckIsdLiteLine(std::string_view line, int year) {
    TIsdLineFields unused;
    return ParseIsdLiteLine(line, year, unused);
}

void ParseIsdLiteText(const std::string& text, const std::string& fileName, int year,
                      TIsdYear& out) {
    auto error = [&](int line, const std::string& why) {
        out.Errors.push_back({fileName, line, why});
    };
    int lineNo = 0;
    out.Hours.reserve(text.size() / (LineWidth + 1));
    long lastKey = std::numeric_limits<long>::min(); // no line kept yet
    std::size_t pos = 0;
    // A last line without '\n' is read too. An empty line is counted and reported for its width;
    // an empty text gives neither hours nor errors.
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        const std::string_view line(text.data() + pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        TIsdLineFields f;
        const std::string why = ParseIsdLiteLine(line, year, f);
        if (!why.empty()) {
            error(lineNo, why);
            continue;
        }
        // Hours since 1970-01-01 00:00, so one comparison orders lines across days: 1970-01-02
        // 05:00 is 1 * 24 + 5 = 29. Only a kept line moves lastKey, so a refused one has no
        // bearing on those after it.
        const long key = DaysFromCivil(f.Year, f.Month, f.Day) * 24 + f.Hour;
        if (key == lastKey) {
            error(lineNo, "duplicate hour (the first line of it is kept)");
            continue;
        }
        if (key < lastKey) {
            error(lineNo, "hour out of order");
            continue;
        }
        lastKey = key;
        TIsdHour h;
        h.Year = f.Year;
        h.Month = f.Month;
        h.Day = f.Day;
        h.Hour = f.Hour;
        h.DryBulb = Tenths(f.Values[0]);
        h.DewPoint = Tenths(f.Values[1]);
        // The direction is in whole degrees, not tenths, so it is not divided: 270 stays 270.
        h.WindDir = f.Values[3] == Missing ? NaN : f.Values[3];
        h.WindSpeed = Tenths(f.Values[4]);
        out.Hours.push_back(h);
    }
}

TIsdYear ReadIsdLiteFile(const std::string& path) {
    TIsdYear y;
    const std::string name = BaseName(path);
    y.File = name;
    if (!ParseIsdFileName(path, y.Station, y.Year)) {
        y.Skipped = true;
        y.Errors.push_back({name, 0, "the name is not USAF-WBAN-YEAR.gz; year skipped"});
        return y;
    }
    std::string text;
    try {
        text = Gunzip(path);
    } catch (const EGzip& e) {
        y.Skipped = true;
        y.Errors.push_back({name, e.Line, e.Reason + "; year skipped"});
        return y;
    }
    ParseIsdLiteText(text, name, y.Year, y);
    return y;
}

TIsdStationHours ReadIsdLiteStation(const std::vector<std::string>& paths) {
    TIsdStationHours out;
    std::vector<TIsdYear> years;
    for (const auto& p : paths) {
        TIsdYear y = ReadIsdLiteFile(p);
        out.Errors.insert(out.Errors.end(), y.Errors.begin(), y.Errors.end());
        if (!y.Skipped) years.push_back(std::move(y));
    }
    // The sort is stable so that of two files for one year the first in paths stays in front and
    // is the one kept.
    std::stable_sort(years.begin(), years.end(),
                     [](const TIsdYear& a, const TIsdYear& b) { return a.Year < b.Year; });
    for (std::size_t i = 0; i < years.size(); ++i) {
        if (i > 0 && years[i].Year == years[i - 1].Year) {
            out.Errors.push_back(
                {years[i].File, 0,
                 "year " + std::to_string(years[i].Year) + " given twice; the first file is kept"});
            continue;
        }
        // Hours within a file rise and all carry its year, so joining the files in year order
        // gives time order without another sort.
        out.Hours.insert(out.Hours.end(), years[i].Hours.begin(), years[i].Hours.end());
    }
    return out;
}

} // namespace aerolune::design
