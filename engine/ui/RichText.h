// Splits text with <color=#RRGGBB[AA]> and <size=N> tags into runs of one style each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    float size = 0;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

class RichText {
public:
    // Tags nest and close innermost first with </color> and </size>; a tag left open runs to the end.
    // Anything that is not a well-formed tag in its place (unknown names, bad values, a closing tag that
    // does not match the innermost open one) stays as literal text. Tag colours keep the base opacity
    // so a fade of the whole text also fades its coloured parts. Adjacent runs of one style are merged.
    static std::vector<TextRun> parse(std::string_view markup, Color baseColor, float baseSize);
    // The text a reader sees: the markup without its tags.
    static std::string plain(std::string_view markup);
};

}  // namespace engine
