// The device's country: a chosen two-letter code, else the user's locale, else the United States.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct DeviceCountry {
    std::string alpha2;  // "DE"
    std::string alpha3;  // "DEU"
};

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// "de_DE.UTF-8" → "DE"; nullopt when the locale names no country ("C", "POSIX", "en").
std::optional<std::string> countryOfLocale(std::string_view locale);
// The three-letter code of a two-letter one; nullopt for a code this table does not know.
std::optional<std::string> alpha3Of(std::string_view alpha2);

// `chosen` (the `country` setting) wins when it is a known code; then LC_ALL, LC_MESSAGES, LANG.
DeviceCountry resolveCountry(std::string_view chosen, const EnvironmentLookup& environment);

}  // namespace platform
