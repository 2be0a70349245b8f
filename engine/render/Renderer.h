// What a drawing back end offers the UI controls; the desktop front end implements it, headless draws nothing.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// A quad in world space, corners counter-clockwise from bottom-left.
struct Quad {
    Vec2 corners[4];
};

struct TextStyle {
    float size = 40;  // world units
    Color color{};
    enum class Align { Left, Center, Right } align = Align::Center;
    bool bold = false;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // `sprite` is a resource path without extension; empty draws a plain coloured quad.
    // `fill` in [0, 1] cuts the quad horizontally from the left (fill amounts of bars).
    virtual void drawSprite(std::string_view sprite, const Quad& quad, Color tint, float fill) = 0;
    // One run of text laid out inside `box`; rich-text spans are split by the caller.
    virtual void drawText(std::string_view text, const Quad& box, const TextStyle& style) = 0;
    // Width of a text run at a style, in world units, for layout.
    virtual float measureText(std::string_view text, const TextStyle& style) = 0;
};

}  // namespace engine
