// An in-memory index of every station of the region files, for the search
// box: name, state or province, country and WMO number, matched without
// regard to letter case or accents ("koln" finds "Köln").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace aerolune {

// Lower case without accents or other marks, for matching; the input is read
// as AsUtf8 reads a region-file text. "Montréal" and "MONTREAL" both give
// "montreal", "Straße" gives "strasse".
std::string FoldForSearch(std::string_view text);

struct TStationRef {
    int Region = 0;   // region file 1 to 7
    int RecNo = 0;    // row in that file, from 1
    std::string Station, ProvState, Country, WMONumber; // UTF-8
};

class TSearchIndex {
  public:
    // Adds one station; the texts are taken as the region files hold them.
    void Add(int Region, int RecNo, const std::string& Station, const std::string& ProvState,
             const std::string& Country, const std::string& WMONumber);
    // Reads region files 1 to 7 of the chosen data set (RegionFileName,
    // relative to the current directory) into the index, replacing what it
    // held. Throws EInOutError for a file that cannot be read, unless
    // SkipUnreadable: then the index holds the stations of the files that
    // could be read.
    void LoadRegionFiles(bool SkipUnreadable = false);

    // The stations whose name, state or province, country or WMO number holds
    // every word of Text, best first: an exact name or WMO number, then a
    // name that starts with the text, a word of the name that does, the text
    // inside the name, a WMO number that starts with it, then matches in the
    // state, province or country. At most Limit stations; none for a text
    // without letters or digits.
    std::vector<const TStationRef*> Find(std::string_view Text, std::size_t Limit) const;

    std::size_t Size() const { return FEntries.size(); }

  private:
    struct TEntry {
        TStationRef Ref;
        std::string Name, Place, Wmo; // folded; Place is province and country
    };
    std::vector<TEntry> FEntries;
};

} // namespace aerolune
