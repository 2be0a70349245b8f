// Draws sprites and texts onto an SDL renderer, mapping world units to window pixels through the screen.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/desktop/FontSet.h"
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
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void drawSprite(std::string_view sprite, const engine::Quad& quad, engine::Color tint, float fill) override;
    void drawText(std::string_view text, const engine::Quad& box, const engine::TextStyle& style) override;
    float measureText(std::string_view text, const engine::TextStyle& style) override;

private:
    SDL_Texture* texture(std::string_view sprite);
    int pixelSize(const engine::TextStyle& style) const;

    SDL_Renderer* _renderer;
    const engine::Screen& _screen;
    engine::Resources _resources;
    TextCache _texts;
    std::map<std::string, SDL_Texture*, std::less<>> _sprites;  // null: missing, logged once
};

}  // namespace app
