#include "mapstations.h"

#include "weather.h"

#include <cmath>

namespace aerolune {

const char* MapValueName(TMapValue Value) {
    switch (Value) {
    case TMapValue::HeatingDB: return "Heating dry bulb 99.6 %";
    case TMapValue::CoolingDB: return "Cooling dry bulb 0.4 %";
    case TMapValue::DehumDP: return "Dehumidification dew point 0.4 %";
    case TMapValue::ExtremeMax: return "Extreme maximum dry bulb";
    case TMapValue::ExtremeMin: return "Extreme minimum dry bulb";
    case TMapValue::Elevation: return "Elevation";
    }
    return "";
}

double MapValueOf(const TWeather& W, TMapValue Value) {
    auto real = [](double v) { return v == MissingReal ? NAN : v; };
    switch (Value) {
    case TMapValue::HeatingDB: return real(W.HeatingDB[0]);
    case TMapValue::CoolingDB: return real(W.CoolingDBWB[0]);
    case TMapValue::DehumDP: return real(W.DehDPDBHR[0]);
    case TMapValue::ExtremeMax: return real(W.ExtremeDB[0]);
    case TMapValue::ExtremeMin: return real(W.ExtremeDB[1]);
    case TMapValue::Elevation: return W.Elevation == MissingInt ? NAN : W.Elevation;
    }
    return NAN;
}

Quantity MapValueQuantity(TMapValue Value) {
    return Value == TMapValue::Elevation ? Quantity::Elevation : Quantity::Temperature;
}

double ShownValue(TMapValue Value, double Stored, UnitSystem Units) {
    return ToDisplay(MapValueQuantity(Value), Stored, Units);
}

const char* ShownUnit(TMapValue Value, UnitSystem Units) {
    return UnitLabel(MapValueQuantity(Value), Units);
}

bool MapStationOf(const TWeather& w, int Region, int Row, TMapStation& s) {
    const bool placed = w.Latitude != MissingReal && w.Longitude != MissingReal &&
                        std::abs(w.Latitude) <= 90 && std::abs(w.Longitude) <= 180;
    if (!placed) return false;
    s = TMapStation();
    s.Region = Region;
    s.Row = Row;
    s.Country = w.Country;
    s.Station = w.Station;
    s.WMONumber = w.WMONumber;
    s.Latitude = w.Latitude;
    s.Longitude = w.Longitude;
    for (int v = 0; v < MapValueCount; ++v)
        s.Values[static_cast<std::size_t>(v)] = MapValueOf(w, static_cast<TMapValue>(v));
    return true;
}

std::vector<TMapStation> LoadMapStations() {
    std::vector<TMapStation> list;
    TWeather w;
    std::string line;
    for (int region = 1; region <= 7; ++region) {
        TLineReader file(RegionFileName(region));
        int row = 0;
        while (file.ReadLine(line)) {
            ++row;
            w.ParseRow(line);
            TMapStation s;
            if (MapStationOf(w, region, row, s)) list.push_back(std::move(s));
        }
    }
    return list;
}

} // namespace aerolune
