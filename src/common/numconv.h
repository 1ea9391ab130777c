// Strict text-to-number conversions with "." as the decimal separator,
// independent of the process locale.
#pragma once

#include <string_view>

namespace aerolune {

// An optionally signed whole decimal number, leading blanks allowed, fitting a
// 32-bit signed integer. Nothing else converts.
bool TryStrToInt(std::string_view text, int& value);

// An optionally signed decimal number with "." and an optional exponent,
// blanks (code 32 or less) allowed on both sides. No hexadecimal, no "inf" or
// "nan", no "," and nothing after the number.
bool TryStrToFloat(std::string_view text, double& value);

} // namespace aerolune
