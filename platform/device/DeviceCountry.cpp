// Locale parsing and the two- to three-letter country table.
#include "platform/device/DeviceCountry.h"

#include <array>
#include <cctype>
#include <utility>

namespace platform {

namespace {

// Works out a two- and three-letter country code from a chosen code or the locale variables.
// resolveCountry tries the chosen code first, then passes the deciding variable through
// countryOfLocale, and accepts a result only if alpha3Of finds it in this table. When nothing
// matches, the answer is the United States, so callers always get a filled pair.
constexpr std::array<std::pair<std::string_view, std::string_view>, 62> kCountries{{
    {"AE", "ARE"}, {"AR", "ARG"}, {"AT", "AUT"}, {"AU", "AUS"}, {"BD", "BGD"}, {"BE", "BEL"}, {"BG", "BGR"},
    {"BR", "BRA"}, {"CA", "CAN"}, {"CH", "CHE"}, {"CL", "CHL"}, {"CN", "CHN"}, {"CO", "COL"}, {"CZ", "CZE"},
    {"DE", "DEU"}, {"DK", "DNK"}, {"EG", "EGY"}, {"ES", "ESP"}, {"FI", "FIN"}, {"FR", "FRA"}, {"GB", "GBR"},
    {"GR", "GRC"}, {"HK", "HKG"}, {"HU", "HUN"}, {"ID", "IDN"}, {"IE", "IRL"}, {"IL", "ISR"}, {"IN", "IND"},
    {"IT", "ITA"}, {"JP", "JPN"}, {"KR", "KOR"}, {"MX", "MEX"}, {"MY", "MYS"}, {"NG", "NGA"}, {"NL", "NLD"},
    {"NO", "NOR"}, {"NZ", "NZL"}, {"PE", "PER"}, {"PH", "PHL"}, {"PK", "PAK"}, {"PL", "POL"}, {"PT", "PRT"},
    {"RO", "ROU"}, {"RU", "RUS"}, {"SA", "SAU"}, {"SE", "SWE"}, {"SG", "SGP"}, {"SK", "SVK"}, {"TH", "THA"},
    {"TR", "TUR"}, {"TW", "TWN"}, {"UA", "UKR"}, {"US", "USA"}, {"VN", "VNM"}, {"ZA", "ZAF"}, {"HR", "HRV"},
    {"RS", "SRB"}, {"SI", "SVN"}, {"LT", "LTU"}, {"LV", "LVA"}, {"EE", "EST"}, {"KE", "KEN"},
}};

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

// Takes the part between the underscore and any "." or "@": "de_DE.UTF-8" leaves "DE.UTF-8", then
// "DE". A script in that place, as in "zh_Hant_TW", leaves "Hant_TW", which is not two letters,
// and gives nullopt.
std::optional<std::string> countryOfLocale(std::string_view locale) {
    const auto underscore = locale.find('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    std::string_view rest = locale.substr(underscore + 1);
    rest = rest.substr(0, rest.find_first_of(".@"));
    if (rest.size() != 2 || !std::isalpha(static_cast<unsigned char>(rest[0])) ||
        !std::isalpha(static_cast<unsigned char>(rest[1])))
        return std::nullopt;
    return upper(rest);
}

std::optional<std::string> alpha3Of(std::string_view alpha2) {
    const std::string code = upper(alpha2);
    // A plain scan, because the rows are not sorted to the end: HR follows ZA. The array size must
    // match the number of rows, or the spare empty pairs would match an empty code.
    for (const auto& [two, three] : kCountries)
        if (two == code) return std::string(three);
    return std::nullopt;
}

DeviceCountry resolveCountry(std::string_view chosen, const EnvironmentLookup& environment) {
    // Builds the pair only for codes in the table, so a well-formed but unlisted code counts as no
    // answer.
    auto known = [](const std::string& alpha2) -> std::optional<DeviceCountry> {
        if (auto alpha3 = alpha3Of(alpha2)) return DeviceCountry{alpha2, *alpha3};
        return std::nullopt;
    };
    // An unknown chosen code is not an error; the locale is asked instead.
    if (!chosen.empty())
        if (auto country = known(upper(chosen))) return *country;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = environment ? environment(name) : std::nullopt;
        // A variable set to empty text counts as unset, and the next one is tried.
        if (!value || value->empty()) continue;
        // The first variable that is set decides, as it does for the C library.
        if (auto alpha2 = countryOfLocale(*value))
            if (auto country = known(*alpha2)) return *country;
        // Stops even if the variable named no known country: LC_ALL "C" with LANG "de_DE" gives
        // US, not DE.
        break;
    }
    return {"US", "USA"};
}

}  // namespace platform
