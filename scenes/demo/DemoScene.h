// The engine demo: buttons, texts, a tween sequence, a routine and a stored counter on one screen.
#pragma once

namespace engine {
class SceneObject;
}

namespace scenes {

void buildDemoScene(engine::SceneObject& root);

}  // namespace scenes
