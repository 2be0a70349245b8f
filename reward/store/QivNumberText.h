// Number text of the module store and configuration: shortest round-trip writing, invariant-culture reading.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QivNS {

// Shortest text that reads back to the same value, laid out like the general numeric format:
// plain digits for moderate exponents, "1E-05" / "1E+15" style otherwise.
std::string FormatDouble(double value);
std::string FormatFloat(float value);

// "." decimal point, optional sign and exponent, surrounding blanks allowed; finite values only.
std::optional<double> ParseDecimal(std::string_view text);
std::optional<int> ParseInteger(std::string_view text);

}  // namespace QivNS
