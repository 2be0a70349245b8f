// Scene loads replace the scene at the load point; persistent objects survive; new scenes start before frame one.
#include <gtest/gtest.h>

#include "tests/engine/scene/Probe.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;
using Journal = std::vector<std::string>;

// Registers two scenes whose builders create objects with a Probe, then loads them and reads the
// journal and the current scene. A load request only takes effect while a frame runs, so the tests
// run frames after asking. The hooks of the old scene's objects end before those of the new scene
// begin.
class SceneLoading : public EngineTest {
protected:
    void SetUp() override {
        engine.scenes().add(0, {"Menu", [this](SceneObject& root) {
                                    root.createChild("MenuPanel").addComponent<Probe>(journal, "menu");
                                }});
        engine.scenes().add(1, {"Game", [this](SceneObject& root) {
                                    root.createChild("Board").addComponent<Probe>(journal, "board");
                                    root.createChild("Hud").addComponent<Probe>(journal, "hud");
                                }});
    }
};

TEST_F(SceneLoading, LoadIsDeferredToTheLoadPointAndStartsBeforeFirstUpdate) {
    engine.loadScene(0);
    // -1 stands for no scene loaded yet; the request alone does not change it.
    EXPECT_EQ(engine.currentSceneIndex(), -1);
    frames(1);
    EXPECT_EQ(engine.currentSceneName(), "Menu");
    // There is no start entry yet, because the load comes after this frame's starts and updates.
    EXPECT_EQ(journal, (Journal{"menu:create", "menu:enable"}));
    frames(1);
    journal.clear();

    engine.loadScene(1);
    frames(1);
    EXPECT_EQ(engine.find("MenuPanel"), nullptr);
    // The old scene is disabled and destroyed in full before the new scene's first create hook.
    EXPECT_EQ(journal, (Journal{"menu:disable", "menu:destroy", "board:create", "board:enable", "hud:create",
                                "hud:enable"}));
    journal.clear();
    frames(1);
    // Both objects start before either gets its first update.
    EXPECT_EQ(journal, (Journal{"board:start", "hud:start", "board:update", "hud:update"}));
}

TEST_F(SceneLoading, PersistentObjectsSurviveAndAreFoundByDoubleSlash) {
    engine.loadScene(0);
    frames(1);
    SceneObject& keeper = engine.createObject("Keeper");
    keeper.addComponent<Probe>(journal, "keeper");
    // Must come before the next scene is loaded, or the object would be destroyed with the old
    // scene.
    engine.keepAcrossScenes(keeper);
    engine.loadScene(1);
    // One frame performs the load and one more runs in the new scene.
    frames(2);
    EXPECT_EQ(engine.find("//Keeper"), &keeper);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "keeper:destroy"), 0);
}

TEST_F(SceneLoading, UnknownIndexIsLoggedAndKeepsTheCurrentScene) {
    engine.loadScene(0);
    frames(1);
    testsupport::LogCapture logs;
    engine.loadScene(7);
    frames(1);
    EXPECT_TRUE(logs.contains("no scene is registered at build index 7"));
    // The failed request must leave the old scene in place, not an empty one.
    EXPECT_EQ(engine.currentSceneName(), "Menu");
}
