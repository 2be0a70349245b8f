// Fitting text into its box at draw time: shrink towards a minimum size, then wrap, measured by the renderer.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RichText.h"

namespace engine {

struct TextFitRequest {
    Vec2 box;              // world units
    float scale = 1;       // world scale of the text: run sizes are multiplied by it
    float baseSize = 40;   // every line is at least this tall
    bool bold = false;
    bool shrink = false;   // false: lines as given at their own sizes
    float minFactor = 1;   // the smallest fraction of the sizes shrinking may reach

    bool operator==(const TextFitRequest&) const = default;
};

struct TextLayout {
    std::vector<std::vector<TextRun>> lines;  // run sizes already multiplied by `factor` (not by the scale)
    std::vector<float> heights;               // world units, per line
    float factor = 1;
    float width = 0, height = 0;              // world units, of the whole block
    bool fits = true;                         // within the box
};

class TextFit {
public:
    static constexpr float kLineSpacing = 1.2f;  // line height as a multiple of the largest size on the line

    // The lines at the largest size that fits unwrapped; failing that, the largest that fits wrapped at word
    // boundaries (between characters of Chinese, Japanese, Korean and Thai); failing that, wrapped at the minimum.
    static TextLayout fit(const std::vector<std::vector<TextRun>>& lines, const TextFitRequest& request,
                          Renderer& renderer);

    // The lines exactly as given, measured.
    static TextLayout measure(const std::vector<std::vector<TextRun>>& lines, const TextFitRequest& request,
                              float factor, Renderer& renderer);
};

}  // namespace engine
