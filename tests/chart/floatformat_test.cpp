// The locale-free printf-style formatter behind scale numbers and read-outs.
#include "floatformat.h"

#include <gtest/gtest.h>

using namespace aerolune;

TEST(FloatFormat, GeneralFormatSwitchesToScientificBeyondItsDigits) {
    const struct {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {12000, 2, "1.2E004"},
        {10000, 2, "1E004"},
        {-12500, 2, "-1.3E004"},
        {99.5, 2, "1E002"},
        {5, 2, "5"},
        {12, 2, "12"},
        {0.25, 2, "0.25"},
        {0.0000012, 2, "1.2E-006"},
        {0.000012, 2, "0.000012"},
        {0, 2, "0"},
        {1.5e10, 2, "1.5E010"},
        {123456, 15, "123456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.value, c.precision), c.text) << c.value;
}

TEST(FloatFormat, FormatFloatHandlesWidthPrecisionAndLiteralText) {
    EXPECT_EQ(FormatFloat("%4.2g", 5), "   5");
    EXPECT_EQ(FormatFloat("%4.2g", 25000), "2.5E004");
    EXPECT_EQ(FormatFloat("%0.1f", 2.25), "2.3"); // halves away from zero
    EXPECT_EQ(FormatFloat("%0.0f", -0.4), "0");   // no minus on a zero
    EXPECT_EQ(FormatFloat("%6.1f", -2), "  -2.0");
    EXPECT_EQ(FormatFloat("%-6.1f|", 2), "2.0   |");
    EXPECT_EQ(FormatFloat("x=%0.2f%%", 1.5), "x=1.50%");
    EXPECT_EQ(FormatFloat("%f", 1), "1.00");
    EXPECT_EQ(FormatFloat("%0.3e", 12000), "1.20E+004");
}

TEST(FloatFormat, UnknownOrSecondConversionsStayAsText) {
    EXPECT_EQ(FormatFloat("%d", 3), "%d");
    EXPECT_EQ(FormatFloat("%0.1f %0.1f", 3), "3.0 %0.1f");
    EXPECT_EQ(FormatFloat("50%", 3), "50%");
}
