// Per-language colours of a colour group.
#include "services/localization/ColorText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ToolUtil {

// Picks one colour for a language and paints it onto the group's texts, outlines and images,
// skipping empty references. A language added to the enum without a case here silently gets the
// English colour.
engine::Color ColorText::colorFor(LanguageType language) const {
    switch (language) {
        case LanguageType::PT: return PT;
        case LanguageType::Ru: return Ru;
        case LanguageType::Phi: return Phi;
        case LanguageType::JP: return JP;
        case LanguageType::De: return De;
        case LanguageType::IDN: return IDN;
        case LanguageType::Vi: return Vi;
        case LanguageType::TW: return TW;
        case LanguageType::Kr: return Kr;
        default: return En;
    }
}

void ColorText::apply(LanguageType language) const {
    const engine::Color color = colorFor(language);
    for (const auto& text : Texts)
        if (text) text->setColor(color);
    for (const auto& outline : Outlines)
        if (outline) outline->setColor(color);
    for (const auto& image : Images)
        if (image) image->setColor(color);
}

std::string htmlStringRGB(engine::Color color) {
    // Clamping keeps each channel within two hex digits, so six digits and the terminator fit the
    // buffer. Rounding is to nearest: 0.5 gives 127.5, then 128, printed as 80.
    const auto byte = [](float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); };
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return digits;
}

}  // namespace ToolUtil
