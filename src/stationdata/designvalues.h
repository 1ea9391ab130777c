// Every value of the station record with its label, percentile and unit, as
// the report page, the spreadsheet copy and the printed report show it.
#pragma once

#include "datasetextras.h"
#include "units.h"
#include "weather.h"

#include <optional>
#include <string>
#include <vector>

namespace aerolune {

struct TDesignValue {
    std::string Tag;     // the report template's tag for the value
    std::string Section; // "Station", "Heating", "Cooling", "Extremes", "Monthly"
    std::string Label;   // plain UTF-8 text with the percentile
    // A number: its quantity (converted by the unit system), or none for a
    // number shown as it is with FixedUnit and FixedDecimals.
    std::optional<Quantity> Q;
    double Number = 0;
    std::string FixedUnit;
    int FixedDecimals = 1;
    bool IsText = false;
    std::string Text; // UTF-8, for IsText
    bool Missing = false;
    // Why a missing value is missing, when the record says so (too few
    // years for a return period); empty for a value the data lack.
    std::string MissingReason;
};

// The values of the record in the order of the report: station, heating,
// cooling, extremes with the return-period values of Extras, the comparison
// of Extras (when the station is in both data sets), monthly. The data set
// and its years (when known) follow the period among the station values.
std::vector<TDesignValue> DesignValues(const TWeather& w, const TReportExtras& Extras = {});

// The value as plain text in the unit system; empty when missing.
std::string FormatDesignValue(const TDesignValue& v, UnitSystem u);
// Its unit label (empty for a text).
std::string DesignValueUnit(const TDesignValue& v, UnitSystem u);

// What the report template's tag TagName stands for, as HTML. The tags
// "stn", "lat", "dla", "lng", "dln", "alt", "dbc", "wbc", "dbh", "dbx",
// "dbn", "wbx" and "wsx" give their SI values as ever; the tags of
// DesignValues give the value in the unit system, a missing one as a dash
// with a note mark; "u_t", "u_dt", "u_z", "u_p", "u_ws", "u_hr", "u_h" give
// unit labels, "units" the system's name, "note" the note on missing values
// (empty when none is missing; the comparison has its own), "rpnote" the
// reasons for missing return-period values as a note paragraph (empty when
// none), "pspan" the record's first and last year ("(1991–2020)", empty when
// not known), "compare" the comparison of the two data sets as an HTML
// section (empty when there is none), "mh1".."mh12" the month
// abbreviations, "mk1".."mk12" "coldest", "hottest" or nothing,
// "mc1".."mc12" the matching class name, "origin" nothing (see
// TReportTags). Any other name gives "???".
std::string ReportTag(const TWeather& w, const std::string& TagName, UnitSystem u);

// As ReportTag, over values computed once by DesignValues(w); for a template
// with many tags.
class TReportTags {
  public:
    TReportTags(const TWeather& w, UnitSystem u, const TReportExtras& Extras = {});
    std::string operator()(const std::string& TagName) const;
    // What the tag "origin" gives (HTML): where a station computed from the
    // user's own weather file comes from; empty for a shipped station.
    std::string Origin;

  private:
    const TWeather& FWeather;
    UnitSystem FUnits;
    TReportExtras FExtras;
    std::vector<TDesignValue> FValues;
};

// The values as tab-separated rows "label TAB value TAB unit", a heading row
// first, each row ended by a line feed; a missing value is empty with "not
// available" (or the reason it is missing) in the unit column.
std::string DesignValuesTsv(const TWeather& w, UnitSystem u, const TReportExtras& Extras = {});

// "Source: <source>; licence: <licence>" for the station's WMO number from a
// SOURCES.csv file (columns region, country, station, wmo, file, source,
// licence, origin); empty when the file or the station is not there.
std::string SourceLine(const std::string& SourcesCsv, const std::string& WMONumber);

} // namespace aerolune
