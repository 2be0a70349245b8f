// The update passes follow every change of the tree between and during frames, in tree order.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

// Notes its object's name on each update and late update; an optional action runs in its update.
struct Ticker : Component {
    std::vector<std::string>& journal;
    std::function<void()> action;
    explicit Ticker(std::vector<std::string>& j) : journal(j) {}
    void onUpdate(double) override {
        journal.push_back(object().name());
        if (action) std::exchange(action, nullptr)();
    }
    void onLateUpdate(double) override { journal.push_back(object().name() + "'"); }
};

// Only a late update: must be left out of the update pass and still reached by the late one.
struct LateOnly : Component {
    std::vector<std::string>& journal;
    explicit LateOnly(std::vector<std::string>& j) : journal(j) {}
    void onLateUpdate(double) override { journal.push_back(object().name() + "'"); }
};

class FrameWalk : public EngineTest {
protected:
    SceneObject& a = engine.createObject("A");
    SceneObject& b = engine.createObject("B");
    SceneObject& c = engine.createObject("C");

    void SetUp() override {
        for (SceneObject* o : {&a, &b, &c}) o->addComponent<Ticker>(journal);
        frames(2);  // started, and the passes have found out which hooks each component has
        journal.clear();
    }
    std::vector<std::string> nextFrame() {
        journal.clear();
        frames(1);
        return journal;
    }
};

TEST_F(FrameWalk, ChangesBetweenFramesShowInTheNextFrameInTreeOrder) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(nextFrame(), (Names{"A", "B", "C", "A'", "B'", "C'"}));

    b.setActive(false);
    EXPECT_EQ(nextFrame(), (Names{"A", "C", "A'", "C'"}));
    b.setActive(true);
    frames(1);  // re-enabled components start first
    EXPECT_EQ(nextFrame(), (Names{"A", "B", "C", "A'", "B'", "C'"}));

    c.setSiblingIndex(0);
    EXPECT_EQ(nextFrame(), (Names{"C", "A", "B", "C'", "A'", "B'"}));

    a.setParent(b);
    EXPECT_EQ(nextFrame(), (Names{"C", "B", "A", "C'", "B'", "A'"}));

    b.addComponent<LateOnly>(journal);
    frames(1);
    EXPECT_EQ(nextFrame(), (Names{"C", "B", "A", "C'", "B'", "B'", "A'"}));

    engine.destroy(b);  // with A below it
    frames(1);
    EXPECT_EQ(nextFrame(), (Names{"C", "C'"}));

    c.component<Ticker>()->setEnabled(false);
    EXPECT_EQ(nextFrame(), (Names{}));
}

TEST_F(FrameWalk, ChangesDuringAPassFollowTheSnapshotRule) {
    using Names = std::vector<std::string>;
    // A deactivates C before C's turn: C is skipped at once. A adds a ticker to B: it runs from the next pass on.
    a.component<Ticker>()->action = [&] {
        c.setActive(false);
        b.createChild("New").addComponent<Ticker>(journal);
    };
    EXPECT_EQ(nextFrame(), (Names{"A", "B", "A'", "B'"}));
    EXPECT_EQ(nextFrame(), (Names{"A", "B", "New", "A'", "B'", "New'"}));

    // B reactivates C, which is back for the late pass (its snapshot is taken after the update pass);
    // B destroys A, which still has its late update this frame.
    b.component<Ticker>()->action = [&] {
        c.setActive(true);
        engine.destroy(a);
    };
    EXPECT_EQ(nextFrame(), (Names{"A", "B", "New", "A'", "B'", "New'", "C'"}));
    EXPECT_EQ(nextFrame(), (Names{"B", "New", "C", "B'", "New'", "C'"}));
}

// Once a kind is found without per-frame hooks, objects of that kind come and go without rebuilding the lists
// (flying labels and coins come and go every frame of play), while a kind with hooks still joins the next pass.
TEST_F(FrameWalk, AKindFoundWithoutHooksIsLeftOutFromItsNextInstanceOn) {
    struct Quiet : Component {};
    using Names = std::vector<std::string>;
    a.addComponent<Quiet>();
    frames(2);  // the first Quiet is found out
    const std::uint64_t builds = engine.frameWalk().builds();
    for (int i = 0; i < 3; ++i) {
        SceneObject& label = b.createChild("Label" + std::to_string(i));
        label.addComponent<Quiet>();
        EXPECT_EQ(nextFrame(), (Names{"A", "B", "C", "A'", "B'", "C'"}));
        engine.destroy(label);
        EXPECT_EQ(nextFrame(), (Names{"A", "B", "C", "A'", "B'", "C'"}));
    }
    EXPECT_EQ(engine.frameWalk().builds(), builds);
    EXPECT_TRUE(b.children().empty());

    b.createChild("New").addComponent<LateOnly>(journal);
    frames(1);
    EXPECT_EQ(nextFrame(), (Names{"A", "B", "C", "A'", "B'", "New'", "C'"}));
    EXPECT_GT(engine.frameWalk().builds(), builds);
}

TEST_F(FrameWalk, QuitReachesComponentsWithoutFrameHooks) {
    struct Quitter : Component {
        bool& quit;
        explicit Quitter(bool& q) : quit(q) {}
        void onApplicationQuit() override { quit = true; }
    };
    bool quit = false;
    b.addComponent<Quitter>(quit);
    frames(3);
    bool later = false;
    c.createChild("Later").addComponent<Quitter>(later);  // its kind is known by now: in no cached list
    engine.quit();
    EXPECT_TRUE(quit);
    EXPECT_TRUE(later);
}

}  // namespace
