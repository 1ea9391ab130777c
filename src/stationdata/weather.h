// The station record and the station cursor.
//
// One TWeather holds the climatic design conditions of one weather station
// together with the cursor (Region, RecNo) over the seven region files. Every
// operation opens its region file, reads it from the top and closes it again;
// nothing is cached.
#pragma once

#include "lineio.h"
#include "rowcolumns.h"
#include "stationrecord.h"

#include <array>
#include <string>
#include <vector>

namespace aerolune {

// Result of a search that chose no station (no region file holds a row, or no
// value beats the starting bound); the record and the cursor are unchanged.
inline constexpr int NoStationChosen = -1;

// One value per hour of a design day, elements 0 to 23.
using TDayProfile = std::array<double, 24>;
// Fraction of the daily range by which each hour of the profile lies below the
// design dry bulb (ASHRAE fractions of the daily temperature range).
extern const TDayProfile DayFraction;

// Month names indexed 1 (January) to 12; element 0 is unused.
extern const std::array<const char*, 13> MonthNames;

// Comparator of FindExtreme.
using TValueCompare = bool (*)(double A, double B);
bool Greater(double A, double B);
bool Less(double A, double B);

// Replaces Pieces with the pieces of Text between the separators. The whole
// text is trimmed of blanks and control characters once; pieces are not.
void SplitRow(const std::string& Text, char Sep, std::vector<std::string>& Pieces);

// Field number Col (counted from First) of Line; empty when the line runs out.
std::string GetField(int Col, char Sep, const std::string& Line, int First = 0);

// The relative path of a region file of the chosen data set,
// "Data/region<N>.csv" for the typical year (DataPath).
std::string RegionFileName(int region);

// The station record (its fields, in the column order of a region-file row,
// come from TStationRecord) with the cursor over the region files.
class TWeather : public TStationRecord {
  public:
    // Cursor: number of the row loaded last, from 1; 0 stands for the last row.
    int RecNo = 0;

    // Fills the record from one region-file row. 0: 126 values stored;
    // 1: not 126 values; 2: storing a value failed and reading stopped.
    int ParseRow(const std::string& Row);

    double MonthDB(int Month) const { return MonthlyDBWB[static_cast<std::size_t>(2 * Month)]; }
    double MonthWB(int Month) const { return MonthlyDBWB[static_cast<std::size_t>(2 * Month + 1)]; }
    std::string LatitudeWord() const { return Latitude >= 0 ? "North" : "South"; }
    std::string LongitudeWord() const { return Longitude >= 0 ? "East" : "West"; }

    // The hourly dry bulbs and wet bulbs of the design day of Month
    // (0 = January .. 11 = December). The record is not changed.
    void DailyProfile(int Month, TDayProfile& DB, TDayProfile& WB) const;

    // Cursor operations over the region files.
    void SetRegion(int Value) { Region = Value; }
    int StationCount();
    int LoadStation(int N);
    void NextStation();
    void PrevStation();

    // Searches over the region files.
    int FindStation(const std::string& Text, int Col);
    int FindNearest(double& Distance, double Latitude, double Longitude);
    int FindExtreme(TValueCompare Compare, int Col);
    void ListCountries(std::vector<std::string>& List);
    void ListStations(const std::string& Country, std::vector<std::string>& List);

    // Reads one station from a WDV 3.0 table file: 0 read, 2 not a WDV 3.0 file.
    int ImportWDV(const std::string& FileName);

    // The text listing and the XML document of the record.
    void ExportText(std::vector<std::string>& Lines) const;
    void ExportXML(std::vector<std::string>& Lines) const;

  protected:
    // Work state of ParseRow and of the WDV import.
    std::vector<std::string> Items;
    int ItemIndex = 0;

    void ReadStr(std::string& Field);
    void ReadInt(int& Field);
    void ReadReal(double& Field);
    // Reads every column of the fields First to Last, in row order, each
    // with the step that its field's type takes.
    void ReadFields(TRecordField First, TRecordField Last);

  private:
    // Reads row N of the current region file (as LoadStation does) without
    // parsing it. Returns the number of lines the file has been read up to,
    // sets RecNo as LoadStation does and hands back the row.
    int ReadRow(int N, std::string& Line, bool& fileEmpty);
    void KeepCursorRegion(int fileRegion);
    bool LoadStationIfAny(int N);
    static int NextRegionOf(int r) { return r >= 7 ? 1 : r + 1; }
    static int PrevRegionOf(int r) { return r <= 1 ? 7 : r - 1; }
};

} // namespace aerolune
