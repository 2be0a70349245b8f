// Lays runs out left to right per line and lines top to bottom, centred vertically in the rectangle.
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Outline.h"

namespace engine {
namespace {

constexpr float kLineSpacing = 1.2f;  // line height as a multiple of the largest size on the line

}  // namespace

Text::Text(std::string text) : _text(std::move(text)) { setCatchesTaps(false); }

std::vector<std::vector<TextRun>> Text::lines() const {
    const Color color = drawColor();
    const std::vector<TextRun> runs =
        _rich ? RichText::parse(_text, color, _fontSize) : std::vector<TextRun>{{_text, color, _fontSize}};
    std::vector<std::vector<TextRun>> lines(1);
    for (const TextRun& run : runs) {
        size_t start = 0;
        while (true) {
            const size_t newline = run.text.find('\n', start);
            const std::string piece = run.text.substr(start, newline - start);
            if (!piece.empty()) lines.back().push_back({piece, run.color, run.size});
            if (newline == std::string::npos) break;
            lines.emplace_back();
            start = newline + 1;
        }
    }
    return lines;
}

void Text::render(Renderer& renderer) const {
    if (const Outline* rim = outline()) {
        Color rimColor = rim->color();
        rimColor.a *= drawColor().a;
        for (Vec2 offset : rim->offsets()) drawLines(renderer, offset, &rimColor);
    }
    drawLines(renderer, {}, nullptr);
}

// Positions come from the unrotated rectangle; texts are not rotated in this game.
void Text::drawLines(Renderer& renderer, Vec2 offset, const Color* rimColor) const {
    // Glyphs follow the object's world scale, so grow-in and pulse tweens on texts and their panels show.
    const float scale = object().worldTransform().scaleFactors().y;
    if (scale < 1e-3f) return;
    const auto allLines = lines();
    const Vec2 lo = object().worldMin() + offset, hi = object().worldMax() + offset;
    auto styleOf = [&](const TextRun& run) {
        TextStyle style;
        style.size = run.size * scale;
        style.color = rimColor ? *rimColor : run.color;
        style.align = TextStyle::Align::Left;
        style.bold = _bold;
        return style;
    };
    std::vector<float> heights;
    float total = 0;
    for (const auto& line : allLines) {
        float largest = _fontSize;
        for (const TextRun& run : line) largest = std::max(largest, run.size);
        heights.push_back(largest * scale * kLineSpacing);
        total += heights.back();
    }
    float top = (lo.y + hi.y) / 2 + total / 2;
    for (size_t i = 0; i < allLines.size(); ++i) {
        const float bottom = top - heights[i];
        std::vector<float> widths;
        float width = 0;
        for (const TextRun& run : allLines[i]) {
            widths.push_back(renderer.measureText(run.text, styleOf(run)));
            width += widths.back();
        }
        float x = _align == TextStyle::Align::Left    ? lo.x
                  : _align == TextStyle::Align::Right ? hi.x - width
                                                      : (lo.x + hi.x) / 2 - width / 2;
        for (size_t k = 0; k < allLines[i].size(); ++k) {
            const Quad box{{{x, bottom}, {x + widths[k], bottom}, {x + widths[k], top}, {x, top}}};
            renderer.drawText(allLines[i][k].text, box, styleOf(allLines[i][k]));
            x += widths[k];
        }
        top = bottom;
    }
}

}  // namespace engine
