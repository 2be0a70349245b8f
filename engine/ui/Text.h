// A line (or lines) of text in the object's rectangle, with rich-text colour and size tags.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextFit.h"

namespace engine {

class Text : public Graphic {
public:
    explicit Text(std::string text = {});

    // The text as set, tags included.
    const std::string& text() const { return _text; }
    void setText(std::string text) { _text = std::move(text); }
    // The text without its tags, as a reader sees it.
    std::string plainText() const { return RichText::plain(_text); }
    float fontSize() const { return _fontSize; }
    void setFontSize(float size) { _fontSize = size; }
    TextStyle::Align alignment() const { return _align; }
    void setAlignment(TextStyle::Align align) { _align = align; }
    bool bold() const { return _bold; }
    void setBold(bool bold) { _bold = bold; }
    bool richText() const { return _rich; }
    void setRichText(bool rich) { _rich = rich; }

    // Best fit: a text too large for its rectangle is drawn smaller, down to `minSize`, then wrapped.
    bool bestFit() const { return _bestFit; }
    float minSize() const { return _minSize; }
    void setBestFit(bool on, float minSize) {
        _bestFit = on;
        _minSize = minSize;
    }

    // Runs of one style, split at line breaks: one inner vector per line.
    std::vector<std::vector<TextRun>> lines() const;
    // The lines as they are drawn in the object's world rectangle, measured by `renderer`.
    TextLayout layout(Renderer& renderer) const;

    void render(Renderer& renderer) const override;

private:
    void drawLines(Renderer& renderer, Vec2 offset, const Color* rimColor) const;

    std::string _text;
    float _fontSize = 40;
    TextStyle::Align _align = TextStyle::Align::Center;
    bool _bold = false;
    bool _rich = true;
    bool _bestFit = false;
    float _minSize = 0;

    // The last layout and what it was made from: drawing repeats it every frame and for every outline pass.
    struct LayoutKey {
        std::string text;
        TextFitRequest request;
        Color color;
        bool operator==(const LayoutKey&) const = default;
    };
    mutable std::optional<LayoutKey> _laidFor;
    mutable TextLayout _laid;
};

}  // namespace engine
