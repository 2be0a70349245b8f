// Layout of the main menu (build index 0), as a scene file would hold it.
#pragma once

namespace engine {
class SceneObject;
}

namespace scenes {

void buildMainMenuScene(engine::SceneObject& root);

}  // namespace scenes
