#include "station.h"

#include "epwreader.h"
#include "inputfile.h"
#include "stationstats.h"
#include "vaporel.h"

#include <cmath>

namespace aerolune::design {

TStation BuildStation(const std::string& path, const std::string& fileName,
                      const std::map<std::string, TCountry>& countries,
                      const std::map<std::string, TSourceInfo>& sources) {
    const auto src = sources.find(fileName);
    if (src == sources.end()) throw EInputError("not listed in SOURCES.csv");
    TEpwData epw = ParseEpw(ReadInputFile(path));
    const TEpwLocation& loc = epw.Location;
    const auto c = countries.find(loc.Country);
    if (c == countries.end())
        throw EInputError("unknown country code \"" + loc.Country + "\" in the LOCATION line");
    TStation s = StationOf(epw);
    SetCountry(s, loc, c->second);
    s.FileName = fileName;
    s.Source = src->second;
    return s;
}

void SetCountry(TStation& s, const TEpwLocation& loc, const TCountry& country) {
    s.Iso2 = country.Iso2;
    // Hawaii lies in the South-West Pacific, the rest of the country does not.
    s.Row.Region = loc.Country == "USA" && loc.State == "HI" ? 5 : country.Region;
    s.Row.Country = country.RowName;
}

TStation StationOf(TEpwData& epw, const std::function<void()>& Between) {
    const TEpwLocation& loc = epw.Location;
    TStation s;
    s.EpwState = loc.State == "-" ? std::string() : CleanText(loc.State);
    TStationRecord& r = s.Row;
    r.Station = StationNameOf(loc.City);
    r.WMONumber = CleanText(loc.WMO);
    if (r.Station.empty()) throw EInputError("no station name in the LOCATION line");
    r.Latitude = loc.Latitude;
    r.Longitude = loc.Longitude;
    r.Elevation = WholeMetres(loc.Elevation);
    r.StdP = StandardPressure(r.Elevation);
    if (std::isnan(r.StdP)) throw EInputError("elevation out of range");
    r.UTC = loc.TimeZone;
    r.TimeZone = TimeZoneCode(loc.TimeZone);
    s.Screen = ScreenHours(epw.Hours);
    const std::string why = LeftOutReason(s.Screen);
    if (!why.empty()) throw EInputError("too few usable hours: " + why);
    if (Between) Between();
    ComputeDesignValues(epw, r.StdP, r);
    return s;
}

} // namespace aerolune::design
