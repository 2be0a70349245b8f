// Taps resolve like a finger on a phone: what is drawn last is in front; the tap bubbles up to a handler.
#include "engine/ui/TapRouter.h"

#include "engine/render/DrawOrder.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Finds the object under a world point and hands taps and wheel steps to a handler. topmostAt
// walks the active roots in drawing order, and tapAt and wheelAt then climb from its result
// through the parents until an enabled handler takes the input. The hit test brings the point into
// the object's local space, where the rectangle is laid out around the pivot, so it holds for
// moved, turned and scaled objects.
bool contains(const Graphic& graphic, Vec2 world) {
    const SceneObject& node = graphic.object();
    const Vec2 local = node.worldTransform().inverse().apply(world);
    const Vec2 size = node.rectSize();
    const Vec2 pivot = node.rect().pivot;
    const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
    return local.x >= left && local.x <= left + size.x && local.y >= bottom && local.y <= bottom + size.y;
}

}  // namespace

SceneObject* TapRouter::topmostAt(const std::vector<SceneObject*>& roots, Vec2 world) {
    std::vector<SceneObject*> shown;
    for (SceneObject* root : roots)
        if (root->activeInHierarchy()) shown.push_back(root);
    SceneObject* topmost = nullptr;
    forEachInDrawOrder(shown, [&](SceneObject& node) {
        for (const auto& component : node.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            // Each later match overwrites the earlier one, which leaves the graphic drawn last.
            if (graphic && graphic->enabled() && !graphic->isDestroyed() && graphic->catchesTaps() && contains(*graphic, world))
                topmost = &node;
        }
    });
    return topmost;
}

TapResult TapRouter::tapObject(SceneObject& target) {
    for (SceneObject* node = &target; node; node = node->parent()) {
        for (const auto& component : node->components()) {
            auto* handler = dynamic_cast<TapHandler*>(component.get());
            if (handler && component->isActiveAndEnabled()) {
                // Returning straight after the call means one tap runs one handler, and the
                // component list is not walked further after onTap.
                handler->onTap();
                return {node, true};
            }
        }
    }
    // A graphic without a handler still counts as hit, unlike a tap on nothing, where tapAt
    // returns a null hit.
    return {&target, false};
}

bool TapRouter::wheelAt(const std::vector<SceneObject*>& roots, Vec2 world, float steps) {
    for (SceneObject* node = topmostAt(roots, world); node; node = node->parent())
        for (const auto& component : node->components()) {
            auto* handler = dynamic_cast<WheelHandler*>(component.get());
            if (handler && component->isActiveAndEnabled()) {
                handler->onWheel(steps);
                return true;
            }
        }
    return false;
}

TapResult TapRouter::tapAt(const std::vector<SceneObject*>& roots, Vec2 world) {
    SceneObject* topmost = topmostAt(roots, world);
    if (!topmost) return {};
    return tapObject(*topmost);
}

}  // namespace engine
