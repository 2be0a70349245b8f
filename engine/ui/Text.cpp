// Lays runs out per line in reading order (right to left where the line's script says so) and lines top to
// bottom, centred vertically in the rectangle.
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/BidiLine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Outline.h"

namespace engine {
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

TextLayout Text::layout(Renderer& renderer) const {
    // Glyphs follow the object's world scale, so grow-in and pulse tweens on texts and their panels show.
    TextFitRequest request;
    request.scale = object().worldTransform().scaleFactors().y;
    request.box = object().worldMax() - object().worldMin();
    request.baseSize = _fontSize;
    request.bold = _bold;
    request.shrink = _bestFit;
    request.minFactor = _fontSize > 0 ? _minSize / _fontSize : 1;
    LayoutKey key{_text, request, drawColor()};
    if (_laidFor != key) {
        _laid = TextFit::fit(lines(), request, renderer);
        _laidFor = std::move(key);
    }
    return _laid;
}

// Positions come from the unrotated rectangle; texts are not rotated in this game.
void Text::drawLines(Renderer& renderer, Vec2 offset, const Color* rimColor) const {
    const float scale = object().worldTransform().scaleFactors().y;
    if (scale < 1e-3f) return;
    const TextLayout laid = layout(renderer);
    const Vec2 lo = object().worldMin() + offset, hi = object().worldMax() + offset;
    auto styleOf = [&](const TextRun& run) {
        TextStyle style;
        style.size = run.size * scale;
        style.color = rimColor ? *rimColor : run.color;
        style.align = TextStyle::Align::Left;
        style.bold = _bold;
        return style;
    };
    float top = (lo.y + hi.y) / 2 + laid.height / 2;
    for (size_t i = 0; i < laid.lines.size(); ++i) {
        const auto& line = laid.lines[i];
        const float bottom = top - laid.heights[i];
        // The runs of a line are placed in the order the whole line reads: a value coloured inside a right-to-left
        // sentence stands where the sentence puts it, not after the text before it.
        std::vector<std::string_view> texts;
        for (const TextRun& run : line) texts.push_back(run.text);
        const std::vector<VisualSegment> segments = visualSegments(texts);
        std::vector<float> widths;
        float width = 0;
        for (const VisualSegment& segment : segments) {
            widths.push_back(renderer.measureText(segment.text, styleOf(line[segment.run])));
            width += widths.back();
        }
        float x = _align == TextStyle::Align::Left    ? lo.x
                  : _align == TextStyle::Align::Right ? hi.x - width
                                                      : (lo.x + hi.x) / 2 - width / 2;
        for (size_t k = 0; k < segments.size(); ++k) {
            const Quad box{{{x, bottom}, {x + widths[k], bottom}, {x + widths[k], top}, {x, top}}};
            renderer.drawText(segments[k].text, box, styleOf(line[segments[k].run]));
            x += widths[k];
        }
        top = bottom;
    }
}

}  // namespace engine
