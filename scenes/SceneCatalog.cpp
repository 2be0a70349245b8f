// The build list: which scene stands at which index.
#include "scenes/SceneCatalog.h"

#include "engine/runtime/Engine.h"
#include "scenes/demo/DemoScene.h"
#include "scenes/game/GameScene.h"
#include "scenes/menu/MainMenuScene.h"

namespace scenes {

void registerAll(engine::Engine& engine) {
    engine.scenes().add(kMainMenu, {"MainScenes", buildMainMenuScene});
    engine.scenes().add(kGame, {"GameScene", buildGameScene});
    engine.scenes().add(kDemo, {"demo", buildDemoScene});
}

}  // namespace scenes
