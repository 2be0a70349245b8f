// Fixed-point texts in the invariant culture and their K/M/B… abbreviation.
#include "cashout/CashText.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace Voltrel::CashOut {

namespace {

constexpr std::array<const char*, 11> kSymbol{"K", "M", "B", "T", "aa", "ab", "ac", "ad", "ae", "af", "ag"};

// The buffer holds even the largest finite double, which has 309 integer digits, with room for the
// decimals; snprintf cuts longer text instead of overrunning it.
std::string fixed(double value, int decimals) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string withGroups(const std::string& text) {
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: "1234567"
        // gets one before the 2 and one before the 5. The i > 0 test prevents a leading comma in
        // "123456".
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    return grouped + (point == std::string::npos ? "" : text.substr(point));
}

// "#.##" / "#.#": at most that many decimals, no trailing zeros.
std::string trimmed(double value, int decimals) {
    std::string text = fixed(value, decimals);
    // Without a point the trailing zeros are part of the number: "100" would shrink to "1".
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string CashText::ShowCashText(double cash, int decimals, int type) {
    // Written as a negated comparison so that NaN also ends up as "0".
    if (!(cash > 0)) return "0";
    const std::string text = type == 1 ? fixed(cash, decimals) : withGroups(fixed(cash, 8));
    return NumFormat(text);
}

std::string CashText::NumFormat(std::string_view num) {
    const std::string_view whole = num.substr(0, num.find('.'));
    const size_t length = whole.size();
    if (length < 6) return std::string(num);
    double value = 0;
    for (char c : whole)
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
    // Keeps the three leading digits and cuts the rest without rounding up: 1239999 has seven
    // digits, so it is divided by 10^4 to give 123 and shown as "1.23M".
    const double q = std::floor(value / std::pow(10.0, static_cast<double>(length - 3)));
    const size_t index = length % 3 == 0 ? length / 3 - 2 : length / 3 - 1;
    if (index >= kSymbol.size()) return std::string(num);
    if (length % 3 == 0) return fixed(q, 0) + kSymbol[index];
    if (length % 3 == 1) return trimmed(q * 0.01, 2) + kSymbol[index];
    return trimmed(q * 0.1, 1) + kSymbol[index];
}

}  // namespace Voltrel::CashOut
