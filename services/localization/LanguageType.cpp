// Country codes to first languages.
#include "services/localization/LanguageType.h"

#include <utility>

namespace ToolUtil {

// Maps a device's country code to a language by scanning a fixed table for an exact,
// case-sensitive match. Several codes may share a language, as BR and PT do. Country "ID" gives
// IDN, not the enumerator ID.
LanguageType languageForCountry(std::string_view country) {
    static constexpr std::pair<std::string_view, LanguageType> table[] = {
        {"US", LanguageType::En}, {"ID", LanguageType::IDN}, {"BR", LanguageType::PT}, {"PT", LanguageType::PT},
        {"JP", LanguageType::JP}, {"TH", LanguageType::Thai}, {"RU", LanguageType::Ru}, {"VN", LanguageType::Vi},
        {"PH", LanguageType::Phi}, {"DE", LanguageType::De}, {"ES", LanguageType::Es}, {"FR", LanguageType::Fr},
        {"TW", LanguageType::TW}, {"KR", LanguageType::Kr},
    };
    for (const auto& [code, language] : table)
        if (code == country) return language;
    // Unlisted, empty or lower-case codes end here.
    return LanguageType::En;
}

}  // namespace ToolUtil
