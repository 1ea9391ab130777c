// The prevailing direction coincident with the heating dry bulb: the bin
// round the design value widens in steps of a fifth of its half width until
// it holds ten hours with wind, and stops at the first step that does.
#include "epwreader.h"
#include "stationstats.h"
#include "synthetic.h"

#include <gtest/gtest.h>

using namespace aerolune::design;

TEST(CoincidentWind, TheBinStopsAtTheFirstStepWithTenWindyHours) {
    // 100 calm hours at -10 put the 99.6 % dry bulb at -10.046; the bin of
    // +-0.5 K round it widens by 0.1 K a side per step: to 0.9 K it reaches
    // -9.146, to 1.0 K -9.046. 875 hours in July and August at 10 degC with
    // wind from 270 make the year. Ten windy hours from 180 lie at -9.2; fifteen from 90 lie
    // either at -9.1 (only the next step reaches them) or at -9.15 (the same
    // step does).
    struct Case {
        const char* what;
        double fifteenAt;
        double direction;
    } cases[] = {
        {"exactly ten windy hours at the step, more at the next", -9.1, 180},
        {"the step that reaches the ten reaches fifteen more", -9.15, 90},
    };
    for (const Case& c : cases) {
        std::vector<synth::Hour> h;
        for (int i = 0; i < 1000; ++i) {
            synth::Hour x{2001, 7, 0, 0, 10.0, 5.0, 270, 2.0};
            if (i < 100)
                x = {2001, 1, 0, 0, -10.0, -15.0, 0, 0.0};
            else if (i < 110)
                x = {2001, 1, 0, 0, -9.2, -15.0, 180, 3.0};
            else if (i < 125)
                x = {2001, 1, 0, 0, c.fifteenAt, -15.0, 90, 3.0};
            int k = i < 125 ? i : i - 125;
            if (k >= 744) x.month = 8, k -= 744;
            x.day = 1 + k / 24;
            x.hour = 1 + k % 24;
            h.push_back(x);
        }
        aerolune::TStationRecord d;
        ComputeDesignValues(ParseEpw(synth::Epw(h)), 101.325, d);
        EXPECT_NEAR(d.HeatingDB[0], -10.046, 1e-9) << c.what;
        EXPECT_EQ(d.HeatingMCWS[1], c.direction) << c.what;
    }
}
