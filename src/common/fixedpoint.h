// The one fixed-point formatter of the program: what "%0.1f" and "%0.2f"
// write, with "." always, halves rounded away from zero, and no minus sign on
// a value that rounds to zero.
#pragma once

#include <string>

namespace aerolune {

// The value is first taken to 18 significant digits; that decimal text is then
// rounded to `decimals` places (0 to 20), halves away from zero.
std::string FormatFixed(double value, int decimals);

// printf-style "%W.Pf" / "%0.Pf" / "%d" / "%s" are spelled out at the call
// sites; this formats an integer the same locale-free way.
std::string FormatInt(long long value);

} // namespace aerolune
