/*
 * Turns numbers into display text and rounds money amounts. The formatters start from the standard
 * library's conversions and then adjust the result: the sign of a rounded zero, the exponent
 * letter and the thousands separators.
 */
#include "game/progress/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Format {

std::string F1(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", value);  // exact value, ties to even
    std::string s = buf;
    // A small negative such as -0.04 rounds to "-0.0"; the sign is dropped.
    if (s == "-0.0") s = "0.0";
    return s;
}

std::string General(int value) { return std::to_string(value); }

std::string General(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    // to_chars writes a lower-case exponent, so 1e+20 becomes "1E+20".
    for (auto& c : s)
        if (c == 'e') c = 'E';
    return s == "-0" ? "-0" : s;
}

std::string N2(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", std::fabs(value));
    std::string digits = buf;
    auto dot = digits.find('.');
    std::string whole = digits.substr(0, dot), out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: "1234567" gets one at i = 1
        // and i = 4, giving "1,234,567".
        if (i && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    out += digits.substr(dot);
    // Tested after rounding, so -0.001 gives "0.00" without a minus.
    bool negative = value < 0 && out != "0.00";
    return negative ? "-" + out : out;
}

std::string Pair(const std::string& a, const std::string& b) { return a + ":" + b; }

double RoundMoney(double value) { return std::nearbyint(value * 10.0) / 10.0; }

}  // namespace Format
