/*
 * Shifts the mean by k standard deviations, up for maxima and down for minima; two years give k of
 * about -0.16, while one would divide by zero.
 */
#include "extremes.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace aerolune::design {

double ReturnPeriodValue(double mean, double sd, int years, bool maximum) {
    if (years < 2 || std::isnan(mean) || std::isnan(sd))
        return std::numeric_limits<double>::quiet_NaN();
    const double n = years;
    const double k = -(std::sqrt(6.0) / std::numbers::pi) *
                     (std::numbers::egamma + std::log(std::log(n / (n - 1.0))));
    return maximum ? mean + k * sd : mean - k * sd;
}

} // namespace aerolune::design
