// Draws sprites and texts onto an SDL renderer, mapping world units to window pixels through the screen. Made
// before its renderer exists (null), a drawing pass only starts decoding the sprites it names and lays out its
// texts, so the first frame's images decode while the window opens; `attach` then makes it draw.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/desktop/DrawList.h"
#include "app/desktop/FontSet.h"
#include "app/desktop/ImageDecoder.h"
#include "app/desktop/TextCache.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Screen.h"

namespace app {

class SdlRenderer : public engine::Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, const engine::Screen& screen, std::filesystem::path resourcesDir,
                FontSet& fonts);
    ~SdlRenderer() override;
    void attach(SDL_Renderer* renderer);
    // Quads go into `frame` instead of onto the renderer until this is called again with null.
    void record(DrawList* frame) { _recording = frame; }
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void drawSprite(std::string_view sprite, const engine::Quad& quad, engine::Color tint, float fill) override;
    void drawText(std::string_view text, const engine::Quad& box, const engine::TextStyle& style) override;
    float measureText(std::string_view text, const engine::TextStyle& style) override;

private:
    struct Sprite {
        SDL_Texture* texture = nullptr;  // null: missing, logged once
        std::uint64_t serial = 0;
        bool opaque = false;  // drawn without blending while its tint is opaque too
        std::optional<Coverage> coverage;
    };
    void drawQuad(SDL_Texture* texture, std::uint64_t serial, const engine::Vec2 (&corners)[4], SDL_Color color, float maxU,
                  SDL_BlendMode mode, std::optional<Coverage> coverage = std::nullopt);
    void requestDecode(std::string_view sprite);
    Sprite* sprite(std::string_view name);
    int pixelSize(const engine::TextStyle& style) const;

    SDL_Renderer* _renderer;
    const engine::Screen& _screen;
    engine::Resources _resources;
    TextCache _texts;
    ImageDecoder _decoder;
    std::map<std::string, Sprite, std::less<>> _sprites;
    DrawList* _recording = nullptr;
};

}  // namespace app
