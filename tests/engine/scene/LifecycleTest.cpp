// Lifecycle hooks run in a documented order, once each, and batched while a tree is built.
#include <gtest/gtest.h>

#include "tests/engine/scene/Probe.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;
using Journal = std::vector<std::string>;

// Builds objects carrying a Probe, switches them or their components on and off, and compares the
// journal with the exact hook order. Create and enable run at once when a component is attached to
// an active object, while start and update need a frame. Several tests therefore check the journal
// or the update count both before and after running frames.
class LifecycleOrder : public EngineTest {};

TEST_F(LifecycleOrder, CreateEnableAtAttachStartBeforeFirstUpdate) {
    SceneObject& object = engine.createObject("A");
    object.addComponent<Probe>(journal, "a");
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable"}));
    frames(2);
    // Two frames ran, yet there is one update entry because Probe notes only its first.
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "a:start", "a:update"}));
}

TEST_F(LifecycleOrder, InactiveObjectWaitsUntilFirstActivated) {
    SceneObject& object = engine.createObject("A");
    object.setActive(false);
    // On an inactive object even the create hook is held back until the first activation.
    object.addComponent<Probe>(journal, "a");
    frames(1);
    EXPECT_TRUE(journal.empty());
    object.setActive(true);
    object.setActive(false);
    object.setActive(true);
    frames(1);
    // The toggles call enable and disable immediately, before the frame runs; create and start
    // still happen only once.
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "a:disable", "a:enable", "a:start", "a:update"}));
}

TEST_F(LifecycleOrder, TemplateBuildsWholeTreeBeforeAnyCreateParentFirst) {
    std::vector<size_t> childCountSeenAtCreate;
    struct Counter : Component {
        std::vector<size_t>& seen;
        explicit Counter(std::vector<size_t>& s) : seen(s) {}
        void onCreate() override { seen.push_back(object().childCount()); }
    };
    Template prototype{"Tile", [&](SceneObject& root) {
                           root.addComponent<Probe>(journal, "root");
                           root.addComponent<Counter>(childCountSeenAtCreate);
                           root.createChild("Label").addComponent<Probe>(journal, "label");
                       }};
    SceneObject& tile = engine.instantiate(prototype, engine.sceneRoot());
    EXPECT_EQ(tile.name(), "Tile");
    // The label is created after the Counter is added, yet the Counter sees one child: the create
    // hooks wait until the template function has finished.
    EXPECT_EQ(childCountSeenAtCreate, (std::vector<size_t>{1}));
    // The root gets both create and enable before the label gets either.
    EXPECT_EQ(journal, (Journal{"root:create", "root:enable", "label:create", "label:enable"}));
}

TEST_F(LifecycleOrder, DisabledComponentStartsOnlyWhenEnabled) {
    SceneObject& object = engine.createObject("A");
    auto& probe = object.addComponent<Probe>(journal, "a");
    // Switched off before the first frame, so the component has been created and enabled but not
    // started; start waits for the next enable.
    probe.setEnabled(false);
    frames(2);
    EXPECT_EQ(probe.updates, 0);
    probe.setEnabled(true);
    frames(1);
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "a:disable", "a:enable", "a:start", "a:update"}));
}

TEST_F(LifecycleOrder, QuitReachesActiveComponentsOnce) {
    engine.createObject("A").addComponent<Probe>(journal, "a");
    SceneObject& hidden = engine.createObject("B");
    hidden.addComponent<Probe>(journal, "b");
    hidden.setActive(false);
    // Drops the setup entries, including the disable of "b", so that only what quitting causes is
    // compared.
    journal.clear();
    engine.quit();
    // The second call must add no further quit entry.
    engine.quit();
    EXPECT_EQ(journal, (Journal{"a:quit"}));
}

TEST_F(LifecycleOrder, FailingHookIsLoggedAndOthersStillRun) {
    struct Broken : Component {
        void onStart() override { throw std::runtime_error("boom"); }
    };
    testsupport::LogCapture logs;
    engine.createObject("Bad").addComponent<Broken>();
    engine.createObject("Good").addComponent<Probe>(journal, "good");
    frames(1);
    // The log line names the hook, the object and the exception's text.
    EXPECT_TRUE(logs.contains("onStart failed on 'Bad': boom"));
    EXPECT_EQ(journal.back(), "good:update");
}
