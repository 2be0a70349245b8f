// The sprite-size hook of images, answered by Resources.
#include "engine/resources/ImageSizes.h"

#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"

namespace engine {

void serveImageSizesFromResources() {
    // Looked up through the current engine at each call, so no engine is kept past its life.
    Image::setSpriteSizeLookup([](std::string_view sprite) -> std::optional<Vec2> {
        if (!Engine::exists()) return std::nullopt;
        const auto size = Resources::of(Engine::current()).spriteSize(sprite);
        if (!size) return std::nullopt;
        return Vec2{static_cast<float>(size->width), static_cast<float>(size->height)};
    });
}

}  // namespace engine
