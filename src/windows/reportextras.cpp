#include "reportextras.h"

#include "dataset.h"
#include "errors.h"
#include "extremes.h"
#include "folders.h"
#include "longterm.h"

using namespace aerolune;

TReportExtras ReportExtrasFor(const TWeather& W) {
    TReportExtras x;
    x.Set = ChosenDataSet();
    x.Years = RecordYears(AppFolder + DataPath("SOURCES.csv"), W);
    x.Returns = ReturnValues(W, &design::ReturnPeriodValue, design::longterm::MinYearsExtremes);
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
