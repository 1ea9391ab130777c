// Locale-free printf-style formatting of one real number: "%0.1f", "%4.2g",
// "%0.3e" and the like, with "." as the decimal separator whatever the
// process locale says.
#pragma once

#include <string>
#include <string_view>

namespace aerolune {

// The general format with Precision significant digits (1 to 18), halves
// rounded away from zero, trailing zeros removed. Fixed notation when the
// value has at most Precision digits before the point and its magnitude is at
// least 0.00001; otherwise scientific: one digit, the others after a ".",
// "E", a "-" for a negative exponent and at least three exponent digits
// (12000 with Precision 2 gives "1.2E004", 0.0000012 gives "1.2E-006").
std::string FormatGeneral(double Value, int Precision);

// The exponent format with Precision significant digits: "1.20E+004".
std::string FormatExponent(double Value, int Precision);

// Formats Value through Format, which holds literal text and one conversion
// "%[-][width][.precision]" followed by "f", "g" or "e" (upper case too);
// "%%" writes a "%". Without a precision "f" writes 2 decimals, "g" and "e"
// 15 digits. The width pads with blanks on the left ("-": on the right).
// A conversion that is not understood, or a second one, is copied as it
// stands.
std::string FormatFloat(std::string_view Format, double Value);

} // namespace aerolune
