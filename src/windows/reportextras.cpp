#include "reportextras.h"

#include "dataset.h"
#include "errors.h"
#include "folders.h"

#include <cmath>
#include <numbers>

using namespace aerolune;

namespace {

// The n-year value of an annual extreme by the Gumbel (Fisher-Tippett type I)
// distribution fitted by the method of moments:
//   x = mean + K sd for maxima, mean - K sd for minima, with
//   K = -(sqrt 6 / pi) (gamma + ln ln (n / (n - 1))), gamma = 0.5772...
double ReturnPeriodValue(double mean, double sd, int years, bool maximum) {
    const double n = years;
    const double k = -(std::sqrt(6.0) / std::numbers::pi) *
                     (std::numbers::egamma + std::log(std::log(n / (n - 1))));
    return maximum ? mean + k * sd : mean - k * sd;
}

} // namespace

TReportExtras ReportExtrasFor(const TWeather& W) {
    TReportExtras x;
    x.Set = ChosenDataSet();
    x.Years = RecordYears(AppFolder + DataPath("SOURCES.csv"), W);
    x.Returns = ReturnValues(W, &ReturnPeriodValue);
    TWeather other;
    try {
        if (LoadFromDataSet(OtherDataSet(x.Set), W.WMONumber, other))
            x.Comparison = x.Set == TDataSet::dsTypicalYear ? CompareDataSets(W, other)
                                                            : CompareDataSets(other, W);
    } catch (const EInOutError&) {
        // The other data set is not the one shown: a file of it that cannot
        // be read leaves the comparison out rather than the report.
    }
    return x;
}
