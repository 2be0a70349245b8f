// The drawing walk over the scene tree.
#include "engine/render/SceneDrawer.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

void drawTree(const SceneObject& node, Renderer& renderer) {
    if (!node.activeSelf() || node.isDestroyed()) return;
    for (const auto& component : node.components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic && graphic->enabled() && !graphic->isDestroyed()) graphic->render(renderer);
    }
    for (const auto& child : node.children()) drawTree(*child, renderer);
}

}  // namespace

void drawScene(Engine& engine, Renderer& renderer) {
    for (SceneObject* root : engine.roots()) drawTree(*root, renderer);
}

}  // namespace engine
