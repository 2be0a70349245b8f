// Image drawing and native sizing.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Outline.h"

namespace engine {
namespace {

Image::SpriteSizeLookup& spriteSizeLookup() {
    // Built on first use, so the lookup can be set whatever the order in which static objects are
    // initialised.
    static Image::SpriteSizeLookup lookup;
    return lookup;
}

const Logger kLog{"Image"};

}  // namespace

void Image::setSpriteSizeLookup(SpriteSizeLookup lookup) { spriteSizeLookup() = std::move(lookup); }

void Image::setFillAmount(float fill) {
    // NaN would pass through the clamp, since its comparisons are all false; the previous fill is
    // kept instead.
    if (std::isnan(fill)) return;
    _fill = std::clamp(fill, 0.0f, 1.0f);
}

bool Image::setNativeSize() {
    const auto& lookup = spriteSizeLookup();
    // The lookup is tested first because calling an empty std::function throws.
    const std::optional<Vec2> size = lookup && !_sprite.empty() ? lookup(_sprite) : std::nullopt;
    if (!size) {
        kLog.line("no native size for sprite '", _sprite, "' on ", object().name());
        return false;
    }
    object().setSize(*size);
    return true;
}

void Image::render(Renderer& renderer) const {
    const Quad quad = worldQuad();
    const Color color = drawColor();
    if (const Outline* rim = outline()) {
        Color rimColor = rim->color();
        // The rim fades along with the graphic: at half the alpha, it too is drawn at half
        // strength.
        rimColor.a *= color.a;
        // The copies go first so that the sprite covers their middle and only the edges show.
        for (Vec2 offset : rim->offsets()) renderer.drawSprite(_sprite, shifted(quad, offset), rimColor, _fill);
    }
    renderer.drawSprite(_sprite, quad, color, _fill);
}

}  // namespace engine
