// An in-memory index of every station of the region files, for the search
// box: name, state or province, country and WMO number, matched without
// regard to letter case or accents ("koln" finds "Köln"); and of the places
// of the place lists, each found with its nearest stations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace aerolune {

// Lower case without accents or other marks, for matching; the input is read
// as AsUtf8 reads a region-file text. "Montréal" and "MONTREAL" both give
// "montreal", "Straße" gives "strasse".
std::string FoldForSearch(std::string_view text);

// Capitals by Unicode case mapping, one character for one ("Köln" gives
// "KÖLN", "ß" stays); the input is read as AsUtf8 reads it, the result is UTF-8.
std::string UpperCase(std::string_view text);

// The great-circle distance in kilometres between two positions in decimal
// degrees, measured as the nearest-station search measures it.
double GreatCircleKm(double Latitude1, double Longitude1, double Latitude2, double Longitude2);

struct TStationRef {
    int Region = 0;   // region file 1 to 7
    int RecNo = 0;    // row in that file, from 1
    std::string Station, ProvState, Country, WMONumber; // UTF-8
    double Latitude = 0, Longitude = 0;
    bool HasPosition = false;
};

// A place of the place lists (Data/Places/<code>.csv).
struct TPlaceRef {
    std::string Name, Division, Country; // UTF-8
    double Latitude = 0, Longitude = 0;
};

// A place found by FindPlaces with its nearest stations, nearest first.
struct TPlaceHit {
    const TPlaceRef* Place = nullptr;
    std::vector<std::pair<const TStationRef*, double>> Nearest; // station, km
};

class TSearchIndex {
  public:
    // Adds one station; the texts are taken as the region files hold them.
    void Add(int Region, int RecNo, const std::string& Station, const std::string& ProvState,
             const std::string& Country, const std::string& WMONumber);
    // The same with the station's position, for the places' nearest stations.
    void Add(int Region, int RecNo, const std::string& Station, const std::string& ProvState,
             const std::string& Country, const std::string& WMONumber, double Latitude,
             double Longitude);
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

    // Adds one place; the texts are taken as the place files hold them.
    void AddPlace(const std::string& Name, const std::string& Division, const std::string& Country,
                  double Latitude, double Longitude);
    // Reads the place lists of PlacesFolder (ending in "/"): the countries of
    // the section "codes" of country_iso_codes.ini, and for each the file
    // <code>.csv, one place a line: name, first-level division, latitude,
    // longitude. A missing list or a line without a position is passed over.
    // Replaces the places held before.
    void LoadPlaceFiles(const std::string& PlacesFolder);
    std::size_t PlaceCount() const { return FPlaces.size(); }

    // The places whose name, or a word of it onwards, starts with Text (case
    // and accents aside): a name equal to the text first, then names that
    // start with it, then names with a later word that does; shorter names
    // first within each. Each with its PerPlace nearest stations. At most
    // Limit places; none for a text of fewer than two letters or digits.
    std::vector<TPlaceHit> FindPlaces(std::string_view Text, std::size_t Limit,
                                      std::size_t PerPlace) const;

    // A position as a point of the unit sphere.
    struct TVector {
        double X = 0, Y = 0, Z = 0;
    };
    static TVector UnitVector(double Latitude, double Longitude);

  private:
    struct TEntry {
        TStationRef Ref;
        std::string Name, Place, Wmo; // folded; Place is province and country
        TVector At;                   // the position, when Ref has one
    };
    std::vector<TEntry> FEntries;

    // Every word start of every place name, as a piece of FPlaceNames (the
    // folded names one after the other), sorted by its text onwards.
    struct TPlaceKey {
        std::uint32_t Start;  // the name's first byte in FPlaceNames
        std::uint32_t Length; // the name's length
        std::uint32_t Word;   // the word's offset in the name
        std::uint32_t Place;  // index in FPlaces
    };
    std::string_view KeyText(const TPlaceKey& k) const {
        return std::string_view(FPlaceNames).substr(k.Start + k.Word, k.Length - k.Word);
    }
    void SortPlaceKeys() const;
    std::vector<TPlaceRef> FPlaces;
    std::string FPlaceNames;
    mutable std::vector<TPlaceKey> FPlaceKeys;
    mutable bool FPlaceKeysSorted = true;
};

} // namespace aerolune
