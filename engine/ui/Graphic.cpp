// World quad, drawn colour and outline lookup shared by every graphic.
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Outline.h"

namespace engine {

Quad Graphic::worldQuad() const {
    const SceneObject& node = object();
    const Vec2 size = node.rectSize();
    const Vec2 pivot = node.rect().pivot;
    const Affine2 world = node.worldTransform();
    // Corners are measured from the pivot, which is the local origin: a 100 by 40 rectangle with
    // pivot (0.5, 1) spans x from -50 to 50 and y from -40 to 0.
    const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
    const float right = left + size.x, top = bottom + size.y;
    return {{world.apply({left, bottom}), world.apply({right, bottom}), world.apply({right, top}),
             world.apply({left, top})}};
}

Color Graphic::drawColor() const {
    // Alpha multiplies too, so 0.8 under a tint of 0.5 draws at 0.4.
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
}

const Outline* Graphic::outline() const {
    const auto* found = object().component<Outline>();
    // A disabled outline counts as none, so callers need only a null check.
    return found && found->enabled() ? found : nullptr;
}

Quad Graphic::shifted(const Quad& quad, Vec2 offset) {
    Quad moved = quad;
    for (Vec2& corner : moved.corners) corner = corner + offset;
    return moved;
}

}  // namespace engine
