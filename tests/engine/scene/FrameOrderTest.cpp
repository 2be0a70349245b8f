// One frame runs its stages in the documented order.
#include <gtest/gtest.h>

#include "tests/engine/scene/TapBox.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;
using Journal = std::vector<std::string>;

namespace {

struct Recorder : Component {
    Journal& journal;
    explicit Recorder(Journal& j) : journal(j) {}
    void onStart() override { journal.push_back("start"); }
    void onUpdate(double) override {
        journal.push_back("update");
        if (auto* doomed = engine().find("Doomed")) engine().destroy(*doomed);
    }
    void onLateUpdate(double) override { journal.push_back("late update"); }
};

struct Doomed : Component {
    Journal& journal;
    explicit Doomed(Journal& j) : journal(j) {}
    void onDestroy() override { journal.push_back("destroy"); }
};

struct Waiter : Component {
    Journal& journal;
    explicit Waiter(Journal& j) : journal(j) {}
    Routine wait() {
        co_await nextFrame();
        journal.push_back("routine");
    }
};

}  // namespace

TEST_F(EngineTest, FrameRunsStagesInDocumentedOrder) {
    engine.scenes().add(3, {"Next", [&](SceneObject&) { journal.push_back("scene load"); }});
    SceneObject& button = engine.createObject("Button");
    button.setSize({200, 100});
    button.addComponent<TapBox>([&] { journal.push_back("input"); });
    engine.createObject("Doomed").addComponent<Doomed>(journal);
    auto& waiter = engine.createObject("Waiter").addComponent<Waiter>(journal);
    frames(1);
    waiter.startRoutine(waiter.wait());
    engine.scheduler().after(0, [&] { journal.push_back("invocation"); });

    engine.createObject("Recorder").addComponent<Recorder>(journal);
    engine.mainThread().post([&] { journal.push_back("posted work"); });
    const Vec2 centre = engine.screen().worldToScreen({540, 960});
    engine.pointer({PointerEvent::Kind::Down, centre});
    engine.pointer({PointerEvent::Kind::Up, centre});
    engine.loadScene(3);
    frames(1);

    EXPECT_EQ(journal, (Journal{"input", "posted work", "start", "update", "invocation", "routine", "late update",
                                "destroy", "scene load"}));
}
