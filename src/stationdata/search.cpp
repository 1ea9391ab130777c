// Searches over the region files: by the text of one column, by the nearest
// position, by the extreme value of one column, and the country and station
// lists of one region file. Every scan reads the files line by line with the
// cursor (Region, RecNo) as its position; only the chosen station is parsed.

#include "errors.h"
#include "numconv.h"
#include "textsplit.h"
#include "weather.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

namespace aerolune {

namespace {

constexpr double DegreesPerRadian = 57.29577951;
constexpr double EarthRadiusKm = 6371.0;
constexpr double NoDistanceYet = 1000000.0;

constexpr int CountryColumn = ColumnOf(TRecordField::Country);
constexpr int StationColumn = ColumnOf(TRecordField::Station);
constexpr int LatitudeColumn = ColumnOf(TRecordField::Latitude);
constexpr int LongitudeColumn = ColumnOf(TRecordField::Longitude);

// A line of nothing but blanks and control characters holds no station.
bool IsBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Runs look(line) on every station line of region files 1 to 7, in this
// order, with Region naming the file and RecNo the number of the line just
// read; blank lines are counted but passed over. Stops early, with the file
// closed, when look returns true; the result says so. Line holds the last
// station line read (empty when no file held one).
template <typename Look> bool ScanRegions(TWeather& w, std::string& line, Look look) {
    line.clear();
    std::string next;
    for (int region = 1; region <= 7; ++region) {
        w.SetRegion(region);
        TLineReader file(RegionFileName(w.Region));
        w.RecNo = 0;
        while (file.ReadLine(next)) {
            ++w.RecNo;
            if (IsBlank(next)) continue;
            line.swap(next);
            if (look(line)) return true;
        }
    }
    return false;
}

// A coordinate column of the line just read as a number; a column that does
// not convert ends the search with the conversion error, naming the region
// file and the line.
double Coordinate(const TWeather& w, const std::string& line, int col) {
    const std::string text = GetField(col, ',', line);
    double value;
    if (!TryStrToFloat(text, value))
        throw EConvertError("'" + text + "' is not a valid floating point value in " +
                            RegionFileName(w.Region) + ", line " + std::to_string(w.RecNo));
    return value;
}

// The key under which a list compares its texts: letters A to Z folded.
std::string FoldedKey(const std::string& s) {
    std::string k = s;
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return k;
}

// Loads the chosen row; with none chosen (region 0) the cursor goes back to
// where it stood before the scan and the record stays as it was.
int LoadChosen(TWeather& w, int bestRegion, int bestRow, int oldRegion, int oldRecNo) {
    if (bestRegion == 0) {
        w.Region = oldRegion;
        w.RecNo = oldRecNo;
        return NoStationChosen;
    }
    w.SetRegion(bestRegion);
    return w.LoadStation(bestRow);
}

} // namespace

int TWeather::FindStation(const std::string& Text, int Col) {
    const int oldRegion = Region;
    const int oldRecNo = RecNo;
    std::string line;
    bool anyLine = false;
    int lineRegion = Region;
    ScanRegions(*this, line, [&](const std::string& l) {
        anyLine = true;
        lineRegion = Region;
        return SameTextAscii(GetField(Col, ',', l), Text);
    });
    if (!anyLine) {
        // No region file holds a station: nothing is chosen.
        Region = oldRegion;
        RecNo = oldRecNo;
        return NoStationChosen;
    }
    // The match, or else the last line read (the last row of region 7).
    const int result = ParseRow(line);
    KeepCursorRegion(lineRegion);
    return result;
}

int TWeather::FindNearest(double& Distance, double Latitude, double Longitude) {
    const int oldRegion = Region;
    const int oldRecNo = RecNo;
    Distance = NoDistanceYet;
    const double phi0 = Latitude / DegreesPerRadian;
    const double lambda0 = Longitude / DegreesPerRadian;
    const double cosPhi0 = std::cos(phi0);
    const double sinPhi0 = std::sin(phi0);
    const double cosLambda0 = std::cos(lambda0);
    const double sinLambda0 = std::sin(lambda0);
    int bestRegion = 0;
    int bestRow = 0;
    std::string line;
    ScanRegions(*this, line, [&](const std::string& l) {
        const double phi = Coordinate(*this, l, LatitudeColumn) / DegreesPerRadian;
        const double lambda = Coordinate(*this, l, LongitudeColumn) / DegreesPerRadian;
        const double x = cosPhi0 * cosLambda0 * std::cos(phi) * std::cos(lambda) +
                         cosPhi0 * sinLambda0 * std::cos(phi) * std::sin(lambda) +
                         sinPhi0 * std::sin(phi);
        // Rounding can take x just beyond -1..1 when the points coincide or
        // lie opposite each other.
        const double d = std::acos(std::clamp(x, -1.0, 1.0)) * EarthRadiusKm;
        if (d < Distance) {
            Distance = d;
            bestRegion = Region;
            bestRow = RecNo;
        }
        return false;
    });
    // With no region file holding a station nothing is chosen.
    return LoadChosen(*this, bestRegion, bestRow, oldRegion, oldRecNo);
}

int TWeather::FindExtreme(TValueCompare Compare, int Col) {
    const int oldRegion = Region;
    const int oldRecNo = RecNo;
    double best = Compare(1.0, 0.0) ? -50.0 : 50.0;
    int bestRegion = 0;
    int bestRow = 0;
    std::string line;
    ScanRegions(*this, line, [&](const std::string& l) {
        double value;
        if (TryStrToFloat(GetField(Col, ',', l), value) && Compare(value, best)) {
            best = value;
            bestRegion = Region;
            bestRow = RecNo;
        }
        return false;
    });
    // With no value beyond the starting bound nothing is chosen.
    return LoadChosen(*this, bestRegion, bestRow, oldRegion, oldRecNo);
}

void TWeather::ListCountries(std::vector<std::string>& List) {
    std::unordered_set<std::string> held;
    for (const auto& s : List)
        held.insert(FoldedKey(s));
    TLineReader file(RegionFileName(Region));
    std::string line;
    while (file.ReadLine(line)) {
        if (IsBlank(line)) continue;
        std::string country = GetField(CountryColumn, ',', line);
        if (held.insert(FoldedKey(country)).second) List.push_back(std::move(country));
    }
}

void TWeather::ListStations(const std::string& Country, std::vector<std::string>& List) {
    TLineReader file(RegionFileName(Region));
    std::string line;
    while (file.ReadLine(line))
        if (!IsBlank(line) && SameTextAscii(GetField(CountryColumn, ',', line), Country))
            List.push_back(GetField(StationColumn, ',', line));
}

} // namespace aerolune
