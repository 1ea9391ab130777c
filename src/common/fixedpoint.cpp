#include "fixedpoint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace aerolune {

std::string FormatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 20);
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    // 18 significant digits in scientific form: d.ddddddddddddddddde[+-]x
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
    std::string sci(buf, res.ptr);
    const auto epos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + epos + 1);
    std::string mant;
    for (char c : sci.substr(0, epos))
        if (c != '.') mant += c; // 18 digits, value = 0.mant * 10^(exponent+1)

    // Build the digit string with the decimal point at position `intDigits`.
    const int pointPos = exponent + 1; // digits before the decimal point
    std::string digits;                // all digits, integer part first
    int intDigits;
    if (pointPos <= 0) {
        digits = std::string(static_cast<std::size_t>(-pointPos), '0') + mant;
        digits.insert(digits.begin(), '0');
        intDigits = 1;
    } else if (pointPos >= static_cast<int>(mant.size())) {
        digits = mant + std::string(static_cast<std::size_t>(pointPos) - mant.size(), '0');
        intDigits = pointPos;
    } else {
        digits = mant;
        intDigits = pointPos;
    }
    // Pad the fraction so it holds at least decimals + 1 digits.
    const std::size_t need = static_cast<std::size_t>(intDigits + decimals + 1);
    if (digits.size() < need) digits.append(need - digits.size(), '0');

    // Round half away from zero on the digit after the last kept one.
    const bool roundUp = digits[static_cast<std::size_t>(intDigits + decimals)] >= '5';
    digits.resize(static_cast<std::size_t>(intDigits + decimals));
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++intDigits;
        }
    }
    std::string intPart = digits.substr(0, static_cast<std::size_t>(intDigits));
    const auto firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    const std::string fracPart = digits.substr(static_cast<std::size_t>(intDigits));

    const bool isZero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
    std::string out;
    if (value < 0 && !isZero) out += '-';
    out += intPart;
    if (decimals > 0) {
        out += '.';
        out += fracPart;
    }
    return out;
}

std::string FormatInt(long long value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

} // namespace aerolune
