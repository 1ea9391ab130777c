/*
 * Builds a complete station row from one weather file, or throws with the reason why it cannot.
 * The source entry is looked up before the file is read and the country straight after parsing, so
 * an unusable file fails early. Identity and place come from the LOCATION data, then the hours are
 * screened, and the design values are computed last.
 */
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

    TStation s;
    s.FileName = fileName;
    s.Iso2 = c->second.Iso2;
    // A lone "-" stands for no state and becomes an empty string.
    s.EpwState = loc.State == "-" ? std::string() : CleanText(loc.State);
    s.Source = src->second;
    TStationRecord& r = s.Row;
    // Hawaii lies in the South-West Pacific, the rest of the country does not.
    r.Region = loc.Country == "USA" && loc.State == "HI" ? 5 : c->second.Region;
    r.Country = c->second.RowName;
    r.Station = StationNameOf(loc.City);
    r.WMONumber = CleanText(loc.WMO);
    if (r.Station.empty()) throw EInputError("no station name in the LOCATION line");
    r.Latitude = loc.Latitude;
    r.Longitude = loc.Longitude;
    r.Elevation = WholeMetres(loc.Elevation);
    // The wet bulbs, humidity ratios and enthalpies computed below rest on this pressure, so a NaN
    // here stops the station.
    r.StdP = StandardPressure(r.Elevation);
    if (std::isnan(r.StdP)) throw EInputError("elevation out of range");
    r.UTC = loc.TimeZone;
    r.TimeZone = TimeZoneCode(loc.TimeZone);
    // Must come before ComputeDesignValues, which reads the same epw.
    s.Screen = ScreenHours(epw.Hours);
    const std::string why = LeftOutReason(s.Screen);
    if (!why.empty()) throw EInputError("too few usable hours: " + why);
    ComputeDesignValues(epw, r.StdP, r);
    return s;
}

} // namespace aerolune::design
