// The languages the game speaks; each value is also the column of the translation table.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ToolUtil {

enum class LanguageType : int {
    En = 0, ID = 1, PT = 2, JP = 3, Thai = 4, Ru = 5, My = 6, Vi = 7, Ar = 8,
    Tr = 9, Phi = 10, CN = 11, De = 12, IDN = 13, Es = 14, Fr = 15, TW = 16, Kr = 17,
};

constexpr int kLanguageCount = 18;

// Enumeration names, also the names of the per-language image folders.
constexpr std::array<std::string_view, kLanguageCount> kLanguageNames{
    "En", "ID", "PT", "JP", "Thai", "Ru", "My", "Vi", "Ar", "Tr", "Phi", "CN", "De", "IDN", "Es", "Fr", "TW", "Kr"};

// What the language drop-down shows for each value.
constexpr std::array<std::string_view, kLanguageCount> kLanguageLabels{
    "English", "ID", "Portugal", "日本", "ประเทศไทย", "Éguó", "My", "Việt Nam", "Ar",
    "Tr", "Pilipinas", "CN", "Deutschland", "Indonesia", "España", "France", "台灣", "대한민국"};

constexpr std::string_view nameOf(LanguageType language) { return kLanguageNames[static_cast<int>(language)]; }

// nullopt for a number outside the table.
constexpr std::optional<LanguageType> languageFromInt(int value) {
    if (value < 0 || value >= kLanguageCount) return std::nullopt;
    return static_cast<LanguageType>(value);
}

// The first language of a device by its two-letter country code.
LanguageType languageForCountry(std::string_view country);

}  // namespace ToolUtil
