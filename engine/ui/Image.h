// A sprite (or plain colour) filling the object's rectangle, optionally cut from the left by a fill amount.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    // Pixel size of a sprite by resource path; nullopt when unknown. Supplied by the resource layer.
    using SpriteSizeLookup = std::function<std::optional<Vec2>(std::string_view sprite)>;
    static void setSpriteSizeLookup(SpriteSizeLookup lookup);

    explicit Image(std::string sprite = {}) : _sprite(std::move(sprite)) {}

    // A resource path without extension, e.g. "Sprites/Tile_Blue"; empty draws a plain coloured quad.
    const std::string& sprite() const { return _sprite; }
    void setSprite(std::string sprite) { _sprite = std::move(sprite); }
    float fillAmount() const { return _fill; }
    void setFillAmount(float fill);
    // Resizes the rectangle to the sprite's pixel size (one world unit per pixel); false when it is unknown.
    bool setNativeSize();

    void render(Renderer& renderer) const override;

private:
    std::string _sprite;
    float _fill = 1;
};

}  // namespace engine
