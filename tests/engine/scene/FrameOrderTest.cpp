// One frame runs its stages in the documented order.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "tests/engine/scene/TapBox.h"
#include "engine/web/WebClient.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;
using Journal = std::vector<std::string>;

namespace {

// Queues one piece of work for each stage of a frame, runs that frame and compares the journal
// with the expected order. Recorder notes its own hooks, and its update also asks for the
// destruction of the object named "Doomed", whose component notes when that really happens. The
// second test puts throwing callbacks into the same stages and checks that the work behind them
// still runs.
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
    // This frame runs before the Recorder exists, so the doomed object survives it and the journal
    // stays empty. The routine starts only afterwards: it runs up to its wait at once and resumes
    // in the frame under test.
    frames(1);
    waiter.startRoutine(waiter.wait());
    engine.scheduler().after(0, [&] { journal.push_back("invocation"); });

    // Created after the warm-up frame, so that its start hook falls into the frame under test.
    engine.createObject("Recorder").addComponent<Recorder>(journal);
    engine.mainThread().post([&] { journal.push_back("posted work"); });
    // (540, 960) is the middle of the 1080 × 1920 canvas, where the button sits by default; down
    // and up at the same point make a tap on it.
    const Vec2 centre = engine.screen().worldToScreen({540, 960});
    engine.pointer({PointerEvent::Kind::Down, centre});
    engine.pointer({PointerEvent::Kind::Up, centre});
    engine.loadScene(3);
    frames(1);

    // The destruction was requested during the update but shows up only after the late update, and
    // the scene load comes last.
    EXPECT_EQ(journal, (Journal{"input", "posted work", "start", "update", "invocation", "routine", "late update",
                                "destroy", "scene load"}));
}

TEST_F(EngineTest, ThrowingCallbacksAreLoggedAndTheRestOfTheFrameStillRuns) {
    testsupport::LogCapture log;
    engine.scenes().add(3, {"Next", [&](SceneObject&) { journal.push_back("scene load"); }});
    engine.createObject("Recorder").addComponent<Recorder>(journal);
    // Lets the Recorder start now; the clear below then drops its "start", which is why the
    // expected journal has none.
    frames(1);
    journal.clear();

    engine.createObject("Doomed").addComponent<Doomed>(journal);
    // In both queues the throwing callback goes in first, so the entry from the one behind it
    // proves that the queue went on.
    engine.mainThread().post([] { throw std::runtime_error("posted boom"); });
    engine.mainThread().post([&] { journal.push_back("posted work"); });
    engine.scheduler().after(0, [] { throw std::runtime_error("invoked boom"); });
    engine.scheduler().after(0, [&] { journal.push_back("invocation"); });
    engine.loadScene(3);
    frames(1);
    EXPECT_EQ(journal, (Journal{"posted work", "update", "invocation", "late update", "destroy", "scene load"}));
    EXPECT_TRUE(log.contains("posted boom"));
    EXPECT_TRUE(log.contains("invoked boom"));

    // A web completion that throws: the frame it ran in still reaches its late updates.
    journal.clear();
    // The scene load replaced the scene and took the first Recorder with it, so the late updates
    // need a new one.
    engine.createObject("Recorder").addComponent<Recorder>(journal);
    bool answered = false;
    engine.web().send({.method = "GET", .url = "unknown://nowhere", .body = {}, .headers = {}, .timeoutSeconds = 1},
                      [&](const WebResponse&) {
                          answered = true;
                          journal.push_back("web");
                          throw std::runtime_error("answered boom");
                      });
    // The answer may take several frames to arrive; the bound of 600 keeps the test from running
    // forever if none comes.
    for (int frame = 0; frame < 600 && !answered; ++frame) frames(1);
    ASSERT_TRUE(answered);
    // The search for the late update begins at the "web" entry, because earlier frames have left
    // late updates of their own in the journal.
    const auto web = std::find(journal.begin(), journal.end(), "web");
    EXPECT_NE(std::find(web, journal.end(), "late update"), journal.end());
    EXPECT_TRUE(log.contains("answered boom"));
}
