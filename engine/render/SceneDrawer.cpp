// The drawing walk over the scene tree.
#include "engine/render/SceneDrawer.h"

#include "engine/render/DrawOrder.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Walks the engine's roots back to front and renders the enabled, undestroyed graphics of each
// visited object in component order, so a later graphic on one object covers an earlier one.
void drawScene(Engine& engine, Renderer& renderer) {
    forEachInDrawOrder(engine.roots(), [&renderer](SceneObject& node) {
        for (const auto& component : node.components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic && graphic->enabled() && !graphic->isDestroyed()) graphic->render(renderer);
        }
    });
}

}  // namespace engine
