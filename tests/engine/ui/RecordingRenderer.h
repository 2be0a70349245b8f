// A renderer that writes down every draw call, for checking what was drawn and in which order.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct DrawCall {
    std::string what;  // the sprite path or the text
    engine::Quad quad;
    engine::Color color;
    float fill = 1;
    float size = 0;
};

class RecordingRenderer : public engine::Renderer {
public:
    std::vector<DrawCall> calls;

    void drawSprite(std::string_view sprite, const engine::Quad& quad, engine::Color tint, float fill) override {
        calls.push_back({std::string(sprite), quad, tint, fill, 0});
    }
    void drawText(std::string_view text, const engine::Quad& box, const engine::TextStyle& style) override {
        calls.push_back({std::string(text), box, style.color, 1, style.size});
    }
    // Every character is half the size wide: enough to check layout.
    float measureText(std::string_view text, const engine::TextStyle& style) override {
        return static_cast<float>(text.size()) * style.size / 2;
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& call : calls) result.push_back(call.what);
        return result;
    }
};
