// The build list: which scene stands at which index.
#include "scenes/SceneCatalog.h"

#include "engine/runtime/Engine.h"
#include "scenes/demo/DemoScene.h"

namespace scenes {

void registerAll(engine::Engine& engine) {
    engine.scenes().add(kDemo, {"demo", buildDemoScene});
}

}  // namespace scenes
