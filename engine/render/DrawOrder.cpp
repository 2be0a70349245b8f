// Layered subtrees are put aside during the tree walk and walked afterwards, lowest layer first.
#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <limits>

#include "engine/render/DrawLayer.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

struct Lifted {
    int order;
    size_t found;  // walk position, so equal layers keep tree order
    SceneObject* node;
};

struct Walk {
    const std::function<void(SceneObject&)>& visit;
    std::vector<Lifted> lifted;
    size_t found = 0;

    // `order`: the layer being walked. A layer nested in it at the same or a lower order stays in place.
    void tree(SceneObject& node, int order) {
        if (!node.activeSelf() || node.isDestroyed()) return;
        if (const auto* layer = node.component<DrawLayer>(); layer && layer->enabled() && layer->order > order) {
            lifted.push_back({layer->order, found++, &node});
            return;
        }
        visit(node);
        for (const auto& child : node.children()) tree(*child, order);
    }
};

}  // namespace

void forEachInDrawOrder(const std::vector<SceneObject*>& roots, const std::function<void(SceneObject&)>& visit) {
    Walk walk{visit, {}};
    for (SceneObject* root : roots) walk.tree(*root, std::numeric_limits<int>::min());
    while (!walk.lifted.empty()) {
        // Few layered objects are shown at once: a linear pick of the next one is enough.
        const auto next = std::min_element(walk.lifted.begin(), walk.lifted.end(), [](const Lifted& a, const Lifted& b) {
            return a.order != b.order ? a.order < b.order : a.found < b.found;
        });
        SceneObject* node = next->node;
        const int order = next->order;
        walk.lifted.erase(next);
        walk.tree(*node, order);
    }
}

}  // namespace engine
