// A toast raised by a panel button sits in the middle of the screen, in front of the panel, readable for its life.
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/DrawOrder.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/scenes/SceneFixture.h"

namespace {

class ToastTest : public scenetest::SceneTest {
protected:
    // From the frame the toast at `path` shows `text` until it goes: centred, on screen, opaque, in front and
    // letting taps through; gone within 2 s.
    void expectReadableUntilItFades(const char* path, const char* text) {
        engine::SceneObject* toast = engine.find(path);
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->componentInChildren<engine::Text>()->text(), text);

        const engine::Vec2 screen = engine.screen().referenceSize();
        const double shownAt = engine.time().time;
        for (double at : {0.2, 0.7, 1.4}) {
            driver.advance(at - (engine.time().time - shownAt));
            SCOPED_TRACE(at);
            EXPECT_NEAR(toast->worldCenter().x, screen.x / 2, 1);
            EXPECT_NEAR(toast->worldCenter().y, screen.y / 2, 120);
            EXPECT_GE(toast->worldMin().x, 0);
            EXPECT_LE(toast->worldMax().x, screen.x);
            EXPECT_GT(toast->component<engine::Image>()->alpha(), 0.9f);
            EXPECT_NEAR(toast->componentInChildren<engine::Text>()->alpha(), 1, 1e-3);
            const engine::SceneObject* hit = engine.tapWorld(toast->worldCenter()).hit;
            ASSERT_NE(hit, nullptr);
            EXPECT_NE(hit->parent(), toast->parent()) << "the toast lets taps through to the panel";
        }
        // In front: nothing outside the toast's view is drawn after it.
        const engine::SceneObject* last = nullptr;
        engine::forEachInDrawOrder(engine.roots(), [&](engine::SceneObject& node) { last = &node; });
        EXPECT_TRUE(last == toast || (last && last->parent() == toast)) << last->name();
        advance(0.7);
        EXPECT_EQ(engine.find(path), nullptr);
    }
};

TEST_F(ToastTest, NoVideoToastIsCentredInFrontAndReadableUntilItFades) {
    engine.prefs().setInt("SwitchScenes", 1);  // a lost level-mode round offers a video to move on
    open(1);
    run("ads ready rewarded off");
    engine.find("Canvas/Loss_Panel")->setActive(true);
    ASSERT_EQ(run("tap Canvas/Loss_Panel/Pause/NextSceneButton")["hit"], "NextSceneButton");
    // Without a video the request ends after the network's retry.
    for (int frame = 0; frame < 600 && !engine.find("//TipsUI"); ++frame) driver.advance(1.0 / 60);
    expectReadableUntilItFades("//TipsUI", "Ad is not ready yet, please try again later.");
}

TEST_F(ToastTest, ASkippedVideoOnTheLossPanelRaisesOneToastThoughPanelAndFacadeBothReportIt) {
    engine.prefs().setInt("SwitchScenes", 1);
    open(1);
    run("ads next skip");
    engine.find("Canvas/Loss_Panel")->setActive(true);
    run("tap Canvas/Loss_Panel/Pause/NextSceneButton");
    advance(0.3);
    int shown = 0;
    for (const auto& child : engine.find("//TipsUI")->parent()->children())
        if (child->name() == "TipsUI") ++shown;
    EXPECT_EQ(shown, 1);
}

TEST_F(ToastTest, BuyRefusalIsCentredInFrontAndReadableUntilItFades) {
    engine.prefs().setInt("SwitchScenes", 2);
    engine.prefs().setInt("MoneyCount", 0);
    open(1);
    engine.find("Canvas/BuyPanel")->setActive(true);
    engine.find("Canvas/BuyPanel/Pause")->setLocalScale({1, 1, 1});
    ASSERT_EQ(run("tap Canvas/BuyPanel/Pause/HammerRow/Buy_DestroyStar")["hit"], "Buy_DestroyStar");
    expectReadableUntilItFades("//NormalTips", "There are no gold coins to buy");
}

}  // namespace
