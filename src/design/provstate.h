// The state or province of a station row: the first-level division of the
// country that holds the station, from a gazetteer (the builder's) or from the
// division and place lists written beside the region files (the viewer's).
#pragma once

#include "countries.h"
#include "station.h"

#include <map>
#include <string>
#include <vector>

namespace aerolune::design {

// Great-circle distance in km (mean Earth radius 6371 km).
double DistanceKm(double lat1, double lon1, double lat2, double lon2);

// The division of the place nearest to the position among Places (each with
// Division, Latitude and Longitude), when one with a division lies within
// MaxKm; empty otherwise. Of places at an equal distance the first counts.
template <class TPlaceList>
std::string NearestDivisionIn(const TPlaceList& Places, double lat, double lon, double MaxKm) {
    const typename TPlaceList::value_type* best = nullptr;
    double bestKm = MaxKm;
    for (const auto& p : Places) {
        if (p.Division.empty()) continue;
        const double km = DistanceKm(lat, lon, p.Latitude, p.Longitude);
        if (km < bestKm || (km == bestKm && !best)) {
            best = &p;
            bestKm = km;
        }
    }
    return best ? best->Division : std::string();
}

// Where the division names come from.
class TDivisionLookup {
  public:
    virtual ~TDivisionLookup() = default;
    // The name of division Code ("US.AZ") or empty.
    virtual std::string DivisionName(const std::string& code) const = 0;
    // The name of a division of the country (ISO alpha-2) whose name equals
    // Name with letter case of A-Z aside; empty when there is none.
    virtual std::string DivisionNamed(const std::string& iso2, const std::string& Name) const = 0;
    // The division of the place of the country nearest to the position, when
    // one lies within MaxKm; empty otherwise.
    virtual std::string NearestDivision(const std::string& iso2, double lat, double lon,
                                        double MaxKm = 150) const = 0;
};

// State or province: the US state of the file, elsewhere the division of the
// nearest place of the country, else the file's own code, else a division
// of the country named as the station (an island that is a division of its
// own but has no listed place).
std::string ProvStateOf(const TStation& s, const TDivisionLookup& divisions);

// The names of the divisions as the builder writes them beside the region
// files ("divisions.csv": code,name) and the place lists of the countries
// with stations ("Places/<alpha-2>.csv": name,division,latitude,longitude),
// read from the data folder DataDir (ending in "/"). A place list is read
// when first needed; a missing one means no places.
class TShippedDivisions : public TDivisionLookup {
  public:
    // Throws EInputError when divisions.csv cannot be read.
    explicit TShippedDivisions(const std::string& DataDir);
    std::string DivisionName(const std::string& code) const override;
    std::string DivisionNamed(const std::string& iso2, const std::string& Name) const override;
    std::string NearestDivision(const std::string& iso2, double lat, double lon,
                                double MaxKm = 150) const override;

  private:
    struct TPlacePos {
        std::string Division;
        double Latitude = 0, Longitude = 0;
    };
    const std::vector<TPlacePos>& PlacesOf(const std::string& iso2) const;
    std::string FDataDir;
    std::map<std::string, std::string> FDivisions;
    mutable std::map<std::string, std::vector<TPlacePos>> FPlaces;
};

// The country table the builder writes beside the region files
// ("countries.csv": iso3,iso2,region,country), keyed by alpha-3 code as
// LoadCountries gives it. Throws EInputError naming the file and the reason.
std::map<std::string, TCountry> LoadCountryTable(const std::string& fileName);
// The lines of that table, a header first.
std::vector<std::string> CountryTableLines(const std::map<std::string, TCountry>& countries);

} // namespace aerolune::design
