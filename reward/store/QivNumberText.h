// Number text of the module store and configuration: shortest round-trip writing, invariant-culture reading.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace QivNS {

// Shortest text that reads back to the same value, laid out like the general numeric format:
// plain digits for moderate exponents, "1E-05" / "1E+15" style otherwise.
std::string FormatDouble(double value);
std::string FormatFloat(float value);

// FormatDouble's text held on the stack: the store writes one on every credit.
class NumberText {
public:
    static constexpr std::size_t kLongest = 48;  // a sign, "0.000" and 17 digits, or an exponent, with room
    explicit NumberText(double value);
    std::string_view view() const { return {_text.data(), _size}; }

private:
    std::array<char, kLongest> _text;
    std::size_t _size = 0;
};

// "." decimal point, optional sign and exponent, surrounding blanks allowed; finite values only.
std::optional<double> ParseDecimal(std::string_view text);
std::optional<int> ParseInteger(std::string_view text);

}  // namespace QivNS
