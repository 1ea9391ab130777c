#include "roundnumbers.h"

#include <cmath>

namespace aerolune {

double RoundUpTo(double Value, double Step, double Tolerance) {
    double q = Value / Step;
    const double f = q - std::trunc(q);
    if (f >= 0 && std::fabs(f) > std::fabs(Tolerance)) q = q + 1;
    return std::trunc(q) * Step;
}

double RoundDownTo(double Value, double Step, double Tolerance) {
    double q = Value / Step;
    const double f = q - std::trunc(q);
    if (f <= 0 && std::fabs(f) > std::fabs(Tolerance)) q = q - 1;
    return std::trunc(q) * Step;
}

std::string ChooseFloatFormat(double Value, int Limit, const std::string& DefaultFormat) {
    if (Value > Limit) return DefaultFormat;
    const double whole = std::trunc(std::fabs(Value));
    if (whole >= 75 || Value == 0) return "%0.0f";
    if (whole >= 1) return "%0.1f";
    if (Value > 0.1) return "%0.2f";
    if (Value > 0.01) return "%0.3f";
    return "%0.4f";
}

namespace {
// Removes trailing zeros after a "." and then a bare trailing ".".
std::string StripFraction(std::string s) {
    const auto dot = s.find('.');
    if (dot == std::string::npos) return s;
    while (s.size() > dot + 1 && s.back() == '0')
        s.pop_back();
    if (s.size() == dot + 1) s.pop_back();
    return s;
}
} // namespace

std::string StripZeros(const std::string& Text) {
    // Only the mantissa is stripped of its trailing zeros, so that an exponent
    // ending in "0" keeps its value.
    const auto epos = Text.find('E');
    std::string result = epos == std::string::npos
                             ? StripFraction(Text)
                             : StripFraction(Text.substr(0, epos)) + Text.substr(epos);
    const auto e = result.find('E');
    if (e != std::string::npos) {
        std::size_t n = e + 1;
        while (n < result.size() && result[n] == '0')
            ++n;
        result.erase(e + 1, n - (e + 1));
    }
    return result;
}

} // namespace aerolune
