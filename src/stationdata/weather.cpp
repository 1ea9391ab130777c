#include "weather.h"

#include "dataset.h"
#include "errors.h"
#include "numconv.h"
#include "textsplit.h"

#include <new>
#include <type_traits>

namespace aerolune {

const std::array<const char*, 13> MonthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

bool Greater(double A, double B) {
    return A > B;
}
bool Less(double A, double B) {
    return A < B;
}

void SplitRow(const std::string& Text, char Sep, std::vector<std::string>& Pieces) {
    const std::string s = TrimControl(Text);
    Pieces.clear();
    std::size_t start = 0;
    std::size_t pos;
    while ((pos = s.find(Sep, start)) != std::string::npos) {
        Pieces.emplace_back(s, start, pos - start);
        start = pos + 1;
    }
    if (start < s.size()) Pieces.emplace_back(s, start);
}

std::string GetField(int Col, char Sep, const std::string& Line, int First) {
    std::string result;
    std::string_view s;
    const std::string trimmed = TrimControl(Line);
    s = trimmed;
    int i = First;
    auto skipBlanks = [](std::string_view v) {
        std::size_t b = 0;
        while (b < v.size() && static_cast<unsigned char>(v[b]) <= 32)
            ++b;
        return v.substr(b);
    };
    while (i <= Col && !s.empty()) {
        const auto pos = s.find(Sep);
        if (pos == std::string_view::npos) {
            result.assign(s);
            s = {};
        } else {
            result.assign(s.substr(0, pos));
            s = s.substr(pos + 1);
        }
        s = skipBlanks(s);
        ++i;
    }
    if (i <= Col) return std::string();
    return result;
}

std::string RegionFileName(int region) {
    return DataPath("region" + std::to_string(region) + ".csv");
}

// ---------------------------------------------------------------- row parsing

void TWeather::ReadStr(std::string& Field) {
    const std::size_t i = static_cast<std::size_t>(ItemIndex++);
    if (i < Items.size())
        Field = Items[i];
    else
        Field.clear();
}

void TWeather::ReadInt(int& Field) {
    const std::size_t i = static_cast<std::size_t>(ItemIndex++);
    int v;
    Field = (i < Items.size() && TryStrToInt(Items[i], v)) ? v : MissingInt;
}

void TWeather::ReadReal(double& Field) {
    const std::size_t i = static_cast<std::size_t>(ItemIndex++);
    double v;
    Field = (i < Items.size() && TryStrToFloat(Items[i], v)) ? v : MissingReal;
}

void TWeather::ReadFields(TRecordField First, TRecordField Last) {
    for (auto i = static_cast<std::size_t>(ColumnOf(First));
         i < RowColumnTable.size() && RowColumnTable[i].Field <= Last; ++i) {
        const TRowColumn& c = RowColumnTable[i];
        VisitField(*this, c.Field, [this, &c](auto& field) {
            using T = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::string>)
                ReadStr(field);
            else if constexpr (std::is_same_v<T, int>)
                ReadInt(field);
            else if constexpr (std::is_same_v<T, double>)
                ReadReal(field);
            else
                ReadReal(field[static_cast<std::size_t>(c.Element)]);
        });
    }
}

int TWeather::ParseRow(const std::string& Row) {
    SplitRow(Row, ',', Items);
    ItemIndex = 0;
    try {
        ReadFields(TRecordField::Region, TRecordField::DailyRange);
    } catch (const std::bad_alloc&) {
        return 2;
    }
    return Items.size() == static_cast<std::size_t>(RowValueCount) ? 0 : 1;
}

// -------------------------------------------------------------------- cursor

int TWeather::StationCount() {
    TLineReader file(RegionFileName(Region));
    int count = 0;
    std::string line;
    while (file.ReadLine(line))
        ++count;
    return count;
}

int TWeather::ReadRow(int N, std::string& Line, bool& fileEmpty) {
    TLineReader file(RegionFileName(Region));
    RecNo = 0;
    Line.clear();
    fileEmpty = true;
    std::string next;
    while (file.ReadLine(next)) {
        fileEmpty = false;
        Line.swap(next);
        ++RecNo;
        if (RecNo == N) break;
    }
    if (file.Eof()) RecNo = 0;
    return RecNo;
}

int TWeather::LoadStation(int N) {
    std::string line;
    bool empty;
    const int fileRegion = Region;
    ReadRow(N, line, empty);
    const int result = ParseRow(line);
    KeepCursorRegion(fileRegion);
    return result;
}

// A row whose region column is not a region (an empty file, a blank last
// line, a damaged row) must not move the cursor off the file it came from.
void TWeather::KeepCursorRegion(int fileRegion) {
    if (Region < 1 || Region > 7) Region = fileRegion;
}

// Stepping passes over region files without rows, so that an empty file never
// strands the cursor on a region it takes from an empty row; when no region
// file holds a row at all, stepping says so.
// Loads row N of the current region file as LoadStation does, unless the
// file has no row at all.
bool TWeather::LoadStationIfAny(int N) {
    std::string line;
    bool empty;
    const int fileRegion = Region;
    ReadRow(N, line, empty);
    if (empty) return false;
    ParseRow(line);
    KeepCursorRegion(fileRegion);
    return true;
}

void TWeather::NextStation() {
    RecNo = RecNo + 1;
    for (int tried = 0; !LoadStationIfAny(RecNo); ++tried) {
        if (tried >= 7) throw ENoStationsError("No region file holds a station.");
        Region = NextRegionOf(Region);
        RecNo = 1;
    }
    if (RecNo == 0) Region = NextRegionOf(Region);
}

void TWeather::PrevStation() {
    RecNo = RecNo - 1;
    if (RecNo < 0) {
        Region = PrevRegionOf(Region);
        RecNo = StationCount();
    }
    for (int tried = 0; !LoadStationIfAny(RecNo); ++tried) {
        if (tried >= 7) throw ENoStationsError("No region file holds a station.");
        Region = PrevRegionOf(Region);
        RecNo = StationCount();
    }
}

} // namespace aerolune
