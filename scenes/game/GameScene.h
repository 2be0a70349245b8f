// Layout of the game scene (build index 1), as a scene file would hold it.
#pragma once

namespace engine {
class SceneObject;
}

namespace scenes {

void buildGameScene(engine::SceneObject& root);

}  // namespace scenes
