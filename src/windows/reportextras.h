// What the report shows of the current station beyond its row: the years of
// its record, the return-period values of its annual extremes, and its key
// values in the other data set.
#pragma once

#include "datasetextras.h"

// The extras of the station W of the chosen data set: the years from that
// set's SOURCES.csv in the application folder, the return-period values by
// the Gumbel method with the method's least years for the annual extremes, and the comparison when
// the other data set holds a station of the same WMO number (none when the other set cannot be
// read).
aerolune::TReportExtras ReportExtrasFor(const aerolune::TWeather& W);
