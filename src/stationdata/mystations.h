// The stations the user keeps: computed from the user's own weather files,
// stored as region-file rows in "mystations.csv" with their source lines (the
// columns of SOURCES.csv) in "mystations-sources.csv", both in the user's
// data folder. They are outside the seven region files and the cursor.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace aerolune {

// The region number under which searches and the map list a kept station;
// its row number counts from 1 in the kept list.
inline constexpr int MyStationsRegion = 0;

struct TKeptStation {
    std::string Row;        // 126 comma-separated values
    std::string SourceLine; // region,country,station,wmo,file,source,licence,origin
};

class TMyStations {
  public:
    // Folder ends in "/"; it is made when the first station is kept.
    explicit TMyStations(std::string Folder);

    // The kept stations in the order kept; none when nothing is kept yet.
    // Throws EInOutError when the list exists but cannot be read.
    std::vector<TKeptStation> Load() const;
    // Keeps a station; false (and nothing written) when that very row is
    // kept already. The files are replaced as a whole, so a failed write
    // leaves the earlier list. Throws EInOutError.
    bool Add(const TKeptStation& Station);
    // Removes kept station Index (from 0). Throws EInOutError.
    void Remove(std::size_t Index);

    std::string RowsFile() const { return FFolder + "mystations.csv"; }
    std::string SourcesFile() const { return FFolder + "mystations-sources.csv"; }

  private:
    void Save(const std::vector<TKeptStation>& List) const;
    std::string FFolder;
};

} // namespace aerolune
