// Fixture plumbing for the scene tests.
#include "tests/scenes/SceneFixture.h"

#include "app/headless/GameCommands.h"
#include "scenes/SceneCatalog.h"

namespace scenetest {

void prepare(engine::Engine& engine, app::HeadlessDriver& driver) {
    scenes::registerAll(engine);
    app::addGameCommands(driver);
}

}  // namespace scenetest
