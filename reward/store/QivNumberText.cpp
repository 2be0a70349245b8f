// Number text of the module store and configuration.
#include "reward/store/QivNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace QivNS {
namespace {

// Lays out shortest scientific digits ("d.ddde±x") as the general format does: fixed notation when
// -5 < exponent < limit, else mantissa + "E" + sign + at least two exponent digits. Built in one buffer:
// balances are written on every credit.
template <class T>
void formatShortest(T value, int limit, char* out, std::size_t& size) {
    size = 0;
    // Appends without a bounds check, so the caller's buffer must hold the longest layout;
    // kLongest is sized for that.
    const auto put = [&](std::string_view part) {
        part.copy(out + size, part.size());
        size += part.size();
    };
    // Both zeros compare equal to 0, so the sign bit decides, and "-0" reads back as negative
    // zero.
    if (value == 0) return put(std::signbit(value) ? "-0" : "0");
    char scientific[64];
    auto [end, ec] =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    if (ec != std::errc()) return put("0");
    std::string_view text(scientific, static_cast<std::size_t>(end - scientific));
    const auto zeros = [&](std::size_t count) {
        std::fill_n(out + size, count, '0');
        size += count;
    };
    // The sign comes off first, since the positions used below count from the first digit.
    if (text.front() == '-') {
        put("-");
        text.remove_prefix(1);
    }
    const auto ePos = text.find('e');
    int exponent = 0;
    if (ePos != std::string_view::npos) {
        // to_chars writes the exponent's sign and at least two digits.
        for (char digit : text.substr(ePos + 2)) exponent = exponent * 10 + (digit - '0');
        if (text[ePos + 1] == '-') exponent = -exponent;
    }
    // The digits without the decimal point (the mantissa's second character).
    const std::string_view mantissa = text.substr(0, ePos);
    char digitBuffer[64];
    digitBuffer[0] = mantissa.front();
    // Skips the point: 1250 arrives as "1.25e+03" and becomes the digits "125" with exponent 3.
    const std::size_t digitCount = 1 + (mantissa.size() > 2 ? mantissa.substr(2).copy(digitBuffer + 1, 63) : 0);
    const std::string_view digits(digitBuffer, digitCount);

    // The exponent alone picks the layout: 0.0001 has -4 and stays fixed, 0.00001 has -5 and
    // becomes "1E-05".
    if (exponent <= -5 || exponent >= limit) {
        put(digits.substr(0, 1));
        if (digits.size() > 1) {
            put(".");
            put(digits.substr(1));
        }
        put(exponent < 0 ? "E-" : "E+");
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) put("0");
        char exp[8];
        const auto expEnd = std::to_chars(exp, exp + sizeof exp, magnitude).ptr;
        put(std::string_view(exp, static_cast<std::size_t>(expEnd - exp)));
    } else if (exponent < 0) {
        put("0.");
        // 0.00125 has exponent -3, so two zeros go between "0." and "125".
        zeros(static_cast<std::size_t>(-exponent - 1));
        put(digits);
    } else {
        const auto intDigits = static_cast<std::size_t>(exponent + 1);
        // With exponent 3 there are four integer digits, so "125" gets one zero and reads "1250".
        // With exponent 1 there are two, and the same digits give "12.5".
        if (digits.size() <= intDigits) {
            put(digits);
            zeros(intDigits - digits.size());
        } else {
            put(digits.substr(0, intDigits));
            put(".");
            put(digits.substr(intDigits));
        }
    }
}

std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars takes no leading '+'.
std::string_view dropPlus(std::string_view text) {
    // "+-5" keeps its plus, so from_chars refuses it instead of reading -5. A lone "+" is refused
    // the same way.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

}  // namespace

// 15 is where exponent layout begins, not a precision: 1e14 is written out in full, 1e15 as
// "1E+15". The digits stay the shortest that read back.
NumberText::NumberText(double value) { formatShortest(value, 15, _text.data(), _size); }

std::string FormatDouble(double value) { return std::string(NumberText(value).view()); }

std::string FormatFloat(float value) {
    char text[NumberText::kLongest];
    std::size_t size = 0;
    // Formatted as a float, so 0.1f gives "0.1"; widened to double first, it would show the digits
    // of its rounding error.
    formatShortest(value, 7, text, size);
    return std::string(text, size);
}

std::optional<double> ParseDecimal(std::string_view text) {
    text = dropPlus(trim(text));
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The whole text must be used up, so "12abc" fails, and so does the overflowing "1e999".
    // from_chars also accepts "inf" and "nan", which the finite test turns away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> ParseInteger(std::string_view text) {
    text = dropPlus(trim(text));
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12.5" stops at the point and is refused, not cut to 12; a number outside int's range is
    // refused as well.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace QivNS
