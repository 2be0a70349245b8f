// Number text of the module store and configuration.
#include "reward/store/QivNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace QivNS {
namespace {

// Lays out shortest scientific digits ("d.ddde±x") as the general format does: fixed notation when
// -5 < exponent < limit, else mantissa + "E" + sign + at least two exponent digits.
template <class T>
std::string formatShortest(T value, int limit) {
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    std::string sign;
    if (text.front() == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    const auto ePos = text.find('e');
    const int exponent = std::atoi(text.c_str() + ePos + 1);
    std::string digits = text.substr(0, ePos);
    if (digits.size() > 1) digits.erase(1, 1);  // drop the decimal point

    if (exponent <= -5 || exponent >= limit) {
        std::string mantissa = digits.substr(0, 1);
        if (digits.size() > 1) mantissa += "." + digits.substr(1);
        std::string exp = std::to_string(std::abs(exponent));
        if (exp.size() < 2) exp.insert(0, "0");
        return sign + mantissa + "E" + (exponent < 0 ? "-" : "+") + exp;
    }
    if (exponent < 0) return sign + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    const auto intDigits = static_cast<size_t>(exponent + 1);
    if (digits.size() <= intDigits) return sign + digits + std::string(intDigits - digits.size(), '0');
    return sign + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars takes no leading '+'.
std::string_view dropPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

}  // namespace

std::string FormatDouble(double value) { return formatShortest(value, 15); }
std::string FormatFloat(float value) { return formatShortest(value, 7); }

std::optional<double> ParseDecimal(std::string_view text) {
    text = dropPlus(trim(text));
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> ParseInteger(std::string_view text) {
    text = dropPlus(trim(text));
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace QivNS
