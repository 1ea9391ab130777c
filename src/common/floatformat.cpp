#include "floatformat.h"

#include "fixedpoint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace aerolune {

namespace {

// The decimal digits of |Value| rounded to Precision significant digits
// (halves away from zero) and the decimal exponent of the first digit.
struct TDecimal {
    std::string Digits; // exactly Precision digits, the first one non-zero
    int Exponent = 0;   // Value = D.DDD x 10^Exponent
};

TDecimal ToDecimal(double Value, int Precision) {
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::scientific, 17);
    const std::string sci(buf, res.ptr);
    const auto epos = sci.find('e');
    TDecimal d;
    d.Exponent = std::atoi(sci.c_str() + epos + 1);
    std::string mant;
    for (char c : sci.substr(0, epos))
        if (c != '.') mant += c; // 18 digits
    const bool up = mant[static_cast<std::size_t>(Precision)] >= '5';
    mant.resize(static_cast<std::size_t>(Precision));
    if (up) {
        int i = Precision - 1;
        for (; i >= 0; --i) {
            auto& c = mant[static_cast<std::size_t>(i)];
            if (c == '9') {
                c = '0';
            } else {
                ++c;
                break;
            }
        }
        if (i < 0) {
            mant.insert(mant.begin(), '1');
            mant.pop_back();
            ++d.Exponent;
        }
    }
    d.Digits = mant;
    return d;
}

std::string NonFinite(double Value) {
    if (std::isnan(Value)) return "NAN";
    return Value < 0 ? "-INF" : "INF";
}

std::string ExponentText(int Exponent, bool AlwaysSign) {
    std::string s;
    if (Exponent < 0)
        s += '-';
    else if (AlwaysSign)
        s += '+';
    std::string n = FormatInt(std::abs(Exponent));
    if (n.size() < 3) n.insert(0, 3 - n.size(), '0');
    return s + n;
}

} // namespace

std::string FormatGeneral(double Value, int Precision) {
    if (!std::isfinite(Value)) return NonFinite(Value);
    if (Value == 0) return "0";
    Precision = std::clamp(Precision, 1, 17);
    TDecimal d = ToDecimal(Value, Precision);
    while (d.Digits.size() > 1 && d.Digits.back() == '0')
        d.Digits.pop_back();
    const std::string sign = Value < 0 ? "-" : "";
    const int before = d.Exponent + 1; // digits before the decimal point
    if (before <= Precision && std::fabs(Value) >= 0.00001) {
        std::string out;
        if (before <= 0) {
            out = "0." + std::string(static_cast<std::size_t>(-before), '0') + d.Digits;
        } else if (static_cast<int>(d.Digits.size()) <= before) {
            out = d.Digits + std::string(static_cast<std::size_t>(before) - d.Digits.size(), '0');
        } else {
            out = d.Digits.substr(0, static_cast<std::size_t>(before)) + "." +
                  d.Digits.substr(static_cast<std::size_t>(before));
        }
        return sign + out;
    }
    std::string out = sign + d.Digits.substr(0, 1);
    if (d.Digits.size() > 1) out += "." + d.Digits.substr(1);
    return out + "E" + ExponentText(d.Exponent, false);
}

std::string FormatExponent(double Value, int Precision) {
    if (!std::isfinite(Value)) return NonFinite(Value);
    Precision = std::clamp(Precision, 1, 17);
    TDecimal d;
    if (Value == 0) {
        d.Digits = std::string(static_cast<std::size_t>(Precision), '0');
    } else {
        d = ToDecimal(Value, Precision);
    }
    std::string out = (Value < 0 ? "-" : "") + d.Digits.substr(0, 1);
    if (d.Digits.size() > 1) out += "." + d.Digits.substr(1);
    return out + "E" + ExponentText(d.Exponent, true);
}

std::string FormatFloat(std::string_view Format, double Value) {
    std::string out;
    bool used = false;
    std::size_t i = 0;
    while (i < Format.size()) {
        const char c = Format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < Format.size() && Format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %[-][width][.precision]type
        std::size_t j = i + 1;
        bool left = false;
        if (j < Format.size() && Format[j] == '-') {
            left = true;
            ++j;
        }
        int width = 0;
        while (j < Format.size() && Format[j] >= '0' && Format[j] <= '9' && width < 1000)
            width = width * 10 + (Format[j++] - '0');
        int precision = -1;
        if (j < Format.size() && Format[j] == '.') {
            ++j;
            precision = 0;
            while (j < Format.size() && Format[j] >= '0' && Format[j] <= '9' && precision < 1000)
                precision = precision * 10 + (Format[j++] - '0');
        }
        const char type = j < Format.size() ? Format[j] : '\0';
        std::string text;
        bool ok = !used;
        switch (type) {
        case 'f':
        case 'F':
            text = std::isfinite(Value) ? FormatFixed(Value, precision < 0 ? 2 : precision)
                                        : NonFinite(Value);
            break;
        case 'g':
        case 'G':
            text = FormatGeneral(Value, precision < 0 ? 15 : std::max(precision, 1));
            break;
        case 'e':
        case 'E':
            text = FormatExponent(Value, precision < 0 ? 15 : std::max(precision, 1));
            break;
        default:
            ok = false;
        }
        if (!ok) {
            // Not a conversion we understand: keep the text as it stands.
            const std::size_t end = std::min(j + 1, Format.size());
            out.append(Format.substr(i, end - i));
            i = end;
            continue;
        }
        used = true;
        if (static_cast<int>(text.size()) < width) {
            const std::string pad(static_cast<std::size_t>(width) - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
        i = j + 1;
    }
    return out;
}

} // namespace aerolune
