// Scenes by build index, each built by code the way a scene file would lay it out.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class SceneObject;

struct SceneDefinition {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

class SceneRegistry {
public:
    void add(int buildIndex, SceneDefinition definition) { _scenes[buildIndex] = std::move(definition); }
    const SceneDefinition* find(int buildIndex) const;
    std::optional<int> indexOf(const std::string& name) const;

private:
    std::map<int, SceneDefinition> _scenes;
};

}  // namespace engine
