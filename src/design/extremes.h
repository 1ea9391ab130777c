// Return-period values of the annual extreme dry bulbs from their mean and
// standard deviation: the Gumbel (Fisher-Tippett type I) distribution fitted
// by the method of moments.
#pragma once

namespace aerolune::design {

// The n-year return-period value: the annual extreme exceeded (maximum) or
// undercut (minimum) on average once in Years years,
//   T = mean + I * K * sd,  K = -(sqrt(6) / pi) * (0.5772 + ln(ln(n / (n - 1)))),
// I = +1 for the maximum, -1 for the minimum. NaN when Years < 2 or an input
// is NaN.
double ReturnPeriodValue(double mean, double sd, int years, bool maximum);

} // namespace aerolune::design
