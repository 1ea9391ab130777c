/*
 * Checks ReturnPeriodValue, which moves a mean by a multiple of the standard deviation that grows
 * with the return period: upwards for maxima, downwards for minima. Inputs that leave the value
 * undefined must give NaN.
 */
#include "extremes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace aerolune::design;

TEST(ReturnPeriod, GumbelValuesAgainstAHandComputation) {
    // Mean 35.0, sd 1.5. By hand: K(n) = -(sqrt 6 / pi) (0.57722 + ln ln(n/(n-1)))
    // K(5) = -0.779697 * (0.57722 - 1.49994) = 0.71945
    // K(10) = -0.779697 * (0.57722 - 2.25037) = 1.30456
    // K(20) = -0.779697 * (0.57722 - 2.97020) = 1.86578
    // K(50) = -0.779697 * (0.57722 - 3.90194) = 2.59228
    struct {
        int n;
        double max, min;
    } cases[] = {{5, 36.0792, 33.9208},
                 {10, 36.9568, 33.0432},
                 {20, 37.7987, 32.2013},
                 {50, 38.8884, 31.1116}};
    for (const auto& c : cases) {
        // For n = 5 the shift is 1.5 * 0.71945 = 1.0792, giving 36.0792 for the maximum and,
        // mirrored about the mean, 33.9208 for the minimum.
        EXPECT_NEAR(ReturnPeriodValue(35.0, 1.5, c.n, true), c.max, 5e-4) << c.n;
        EXPECT_NEAR(ReturnPeriodValue(35.0, 1.5, c.n, false), c.min, 5e-4) << c.n;
    }
    // A station without spread: every return period is the mean.
    EXPECT_DOUBLE_EQ(ReturnPeriodValue(-20.0, 0.0, 50, false), -20.0);
}

TEST(ReturnPeriod, UndefinedInputsGiveNaN) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    // With n = 1 the term n/(n-1) divides by zero, so no factor exists.
    EXPECT_TRUE(std::isnan(ReturnPeriodValue(35.0, 1.5, 1, true)));
    EXPECT_TRUE(std::isnan(ReturnPeriodValue(NaN, 1.5, 10, true)));
    EXPECT_TRUE(std::isnan(ReturnPeriodValue(35.0, NaN, 10, false)));
}
