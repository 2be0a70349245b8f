// The run-long service objects every scene carries; in a later scene the copies remove themselves.
#pragma once

namespace engine {
class SceneObject;
}

namespace scenes {

// The start-up component (ads and outside services) and the reward module's object.
void addRunServices(engine::SceneObject& root);

}  // namespace scenes
