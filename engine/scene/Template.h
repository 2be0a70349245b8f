// A description of an object tree made once and copied under a parent at run time (tiles, labels, toasts).
#pragma once

#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct Template {
    std::string name;
    // Fills a fresh object named `name`: components, children, layout.
    std::function<void(SceneObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
