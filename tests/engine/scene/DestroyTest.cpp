// Destruction happens at the end of the frame; holders of a destroyed object see it gone, safely.
#include <gtest/gtest.h>

#include "engine/scene/Ref.h"
#include "tests/engine/scene/Probe.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;
using Journal = std::vector<std::string>;

// Destroys objects and a lone component, then checks what a Ref to them reports and which hooks
// ran. A destroy call leaves its target in place until the end of a frame, so the tests run frames
// between the call and the checks. Probe writes the hooks into the journal, which shows their
// order.
class Destroying : public EngineTest {};

TEST_F(Destroying, TakesEffectAtEndOfFrameAndEmptiesHandles) {
    SceneObject& tile = engine.createObject("Tile");
    tile.addComponent<Probe>(journal, "tile");
    tile.createChild("Label").addComponent<Probe>(journal, "label");
    Ref<SceneObject> handle = &tile;
    Ref<Probe> probe = tile.component<Probe>();
    frames(1);
    journal.clear();

    engine.destroy(tile);
    EXPECT_TRUE(handle) << "still there until the destruction point";
    EXPECT_TRUE(tile.destroyPending());
    frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(probe);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(engine.find("Tile"), nullptr);
    // Destroying a parent takes its child along: both are disabled before either is destroyed, and
    // the parent comes first in each round.
    EXPECT_EQ(journal, (Journal{"tile:disable", "label:disable", "tile:destroy", "label:destroy"}));
}

TEST_F(Destroying, DelayedDestroyAndTouchingTheDeadIsHarmless) {
    SceneObject& burst = engine.createObject("Burst");
    Ref<SceneObject> handle = &burst;
    engine.destroy(burst, 0.5);
    // 0.45 s is short of the 0.5 s delay; the further 0.1 s makes 0.55 s and passes it.
    advance(0.45);
    ASSERT_TRUE(handle);
    advance(0.1);
    EXPECT_FALSE(handle);
    // A routine or timer that still refers to it finds nothing and does nothing.
    if (auto* dead = handle.get()) dead->setActive(false);
    // The callback captures the Ref, not the object's address, so it looks the object up again
    // when it runs.
    engine.scheduler().after(0, [handle] {
        if (auto* dead = handle.get()) dead->setName("x");
    });
    frames(2);
}

TEST_F(Destroying, DestroyingTwiceOrFromOwnHookIsSafe) {
    struct SelfDestruct : Component {
        void onUpdate(double) override {
            engine().destroy(object());
            engine().destroy(object());
        }
    };
    SceneObject& object = engine.createObject("Self");
    object.addComponent<SelfDestruct>();
    object.addComponent<Probe>(journal, "self");
    frames(3);
    // Two requests in one update still give one destroy hook, and the later frames add no second
    // one.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "self:destroy"), 1);
}

TEST_F(Destroying, ComponentAloneCanBeRemoved) {
    SceneObject& object = engine.createObject("Obj");
    auto& probe = object.addComponent<Probe>(journal, "p");
    Ref<Probe> handle = &probe;
    engine.destroy(probe);
    frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(object.component<Probe>(), nullptr);
    EXPECT_EQ(engine.find("Obj"), &object);
}
