// Look-ups over the registered scenes.
#include "engine/scene/SceneRegistry.h"

namespace engine {

// Finds scenes directly by build index, or by name through a scan in ascending index order, so a
// duplicated name yields its lowest index.
const SceneDefinition* SceneRegistry::find(int buildIndex) const {
    auto it = _scenes.find(buildIndex);
    return it == _scenes.end() ? nullptr : &it->second;
}

std::optional<int> SceneRegistry::indexOf(const std::string& name) const {
    for (const auto& [index, definition] : _scenes)
        if (definition.name == name) return index;
    return std::nullopt;
}

}  // namespace engine
