// World quad of a graphic's rectangle.
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Quad Graphic::worldQuad() const {
    const SceneObject& node = object();
    const Vec2 size = node.rectSize();
    const Vec2 pivot = node.rect().pivot;
    const Affine2 world = node.worldTransform();
    const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
    const float right = left + size.x, top = bottom + size.y;
    return {{world.apply({left, bottom}), world.apply({right, bottom}), world.apply({right, top}),
             world.apply({left, top})}};
}

}  // namespace engine
