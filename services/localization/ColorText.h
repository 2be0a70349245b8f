// A colour group: texts, outlines and images that take one colour per language.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "services/localization/LanguageType.h"

namespace ToolUtil {

struct ColorText {
    std::vector<engine::Ref<engine::Text>> Texts;
    std::vector<engine::Ref<engine::Outline>> Outlines;
    std::vector<engine::Ref<engine::Image>> Images;
    engine::Color En, PT, Ru, Phi, JP, De, IDN, Vi, TW, Kr;

    // The language's own colour, or the English one for a language without a field here.
    engine::Color colorFor(LanguageType language) const;
    void apply(LanguageType language) const;
};

// "RRGGBB", upper case, alpha left out.
std::string htmlStringRGB(engine::Color color);

}  // namespace ToolUtil
