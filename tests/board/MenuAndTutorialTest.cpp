// The main menu, the first level's tutorial hand and the rating panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdPlatform.h"
#include "board/CreateStar.h"
#include "board/MainScenes.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/device/DesktopDevice.h"
#include "engine/ui/Image.h"
#include "tests/board/BoardSceneFixture.h"

namespace {

using boardtest::BoardSceneTest;

// Opens the menu, scene 0, or the first level, scene 1, and checks which buttons lead where, when
// the tutorial hand appears and what the rating panel does. Preferences written before a scene
// loads decide what it shows, so the tests set them first and load the scene again for each new
// situation. Taps are followed by a few frames where a scene change is expected, because the load
// is not complete when the tap returns.
class MenuTest : public BoardSceneTest {
protected:
    void openMenu() {
        engine.loadScene(0);
        frames(2);
    }
    // Meant for objects that exist: the reply for a missing one has no such field, and converting
    // a null JSON value to bool throws instead of giving false.
    bool active(const char* path) { return run(std::string("find ") + path)["activeInHierarchy"]; }
};

TEST_F(MenuTest, FirstLaunchIsTheOnlyOneWithFirstEnterGameZero) {
    openMenu();
    EXPECT_EQ(pref("FirstEnterGame"), 0);
    EXPECT_EQ(pref("aaa"), 1);
    // Opening the menu again in the same engine stands for a second launch, because the
    // preferences carry over.
    openMenu();
    EXPECT_EQ(pref("FirstEnterGame"), 1);
}

TEST_F(MenuTest, ModeTwoLoadsDirectlyBeforeIndexFiveAndOffersTheContinuePanelFromIt) {
    engine.prefs().setInt("index", 4);
    openMenu();
    run("tap Canvas/Scene2_btn");
    frames(2);
    EXPECT_EQ(engine.currentSceneIndex(), 1);
    EXPECT_EQ(pref("SwitchScenes"), 2);

    // Index 5 is the first that shows the panel. The menu has to be opened again, since the first
    // half ended in the game scene.
    engine.prefs().setInt("index", 5);
    openMenu();
    run("tap Canvas/Scene2_btn");
    frames(2);
    EXPECT_EQ(engine.currentSceneIndex(), 0);
    EXPECT_TRUE(active("Canvas/Panel"));
    run("tap Canvas/Panel/Box/AD_btn");  // no video: nothing happens
    frames(2);
    EXPECT_EQ(engine.currentSceneIndex(), 0);
    EXPECT_TRUE(active("Canvas/Panel"));
}

TEST_F(MenuTest, LevelModeStaysLockedWithItsTipUntilTheTutorialIsDone) {
    for (const int entries : {5, 6}) {
        SCOPED_TRACE(entries);
        // The lock opens at 6, so 5 and 6 test both sides of the limit.
        const bool open = entries > 5;
        engine.prefs().setInt("Noviclevel", entries);
        openMenu();
        EXPECT_EQ(active("Canvas/Scene1_btn/Scene1Lock"), !open);
        // The dimming has the button's own rounded shape and size, no box around it.
        const engine::SceneObject* button = engine.find("Canvas/Scene1_btn");
        const engine::SceneObject* lock = engine.find("Canvas/Scene1_btn/Scene1Lock");
        EXPECT_EQ(lock->component<engine::Image>()->sprite(), button->component<engine::Image>()->sprite());
        EXPECT_EQ(lock->rectSize(), button->rectSize());
        run("tap Canvas/Scene1_btn");
        frames(2);
        EXPECT_EQ(engine.currentSceneIndex(), open ? 1 : 0);
        if (!open) {
            EXPECT_EQ(run("find //TipsUI/Text")["text"], MainScenes::kMode1LockedTip);
        }
    }
}

TEST_F(MenuTest, StartAgainBeginsANewGameAtIndexFiveLabelledOne) {
    engine.prefs().setInt("index", 23);
    engine.prefs().setInt("Noviclevel", 6);
    engine.prefs().setInt("Score", 5000);
    openMenu();
    run("tap Canvas/Scene2_btn");
    run("tap Canvas/Panel/Box/NoAD_btn");
    frames(2);
    EXPECT_EQ(engine.currentSceneIndex(), 1);
    // The old index 23 is dropped, but the new game starts at index 5 and not 0, so the tutorial
    // levels are not replayed; the label still reads 1.
    EXPECT_EQ(pref("index"), 5);
    EXPECT_EQ(pref("Continue"), 0);
    EXPECT_EQ(pref("TargetScore"), 2000);
    EXPECT_EQ(board()["score"], 0);
    EXPECT_EQ(run("find Canvas/LevelText")["text"], "1");
    EXPECT_EQ(run("find Canvas/TargetText")["text"], "Target  2000");
}

TEST_F(MenuTest, FirstLevelShowsTheHandOnceAtEntryAndOnceAfterTheFirstMove) {
    engine.prefs().setInt("SwitchScenes", 2);
    engine.loadScene(1);
    advance(0.5);
    // The hand is still hidden after half a second and visible after a full one.
    EXPECT_FALSE(active("Canvas/Guide/Handle"));
    advance(0.5);
    EXPECT_TRUE(active("Canvas/Guide/Handle"));
    EXPECT_EQ(pref("FirstEnter1"), 1);
    advance(1.0);
    // Find a tile with a same-coloured neighbour and tap it.
    const auto grid = board()["grid"];
    int row = -1, col = -1;
    // Searches from the bottom row for two equal tiles side by side. The inner break leaves only
    // the column loop; the row < 0 condition ends the outer one.
    for (int r = 0; r < 10 && row < 0; ++r)
        for (int c = 0; c + 1 < 10; ++c)
            if (grid[r][c] == grid[r][c + 1]) {
                row = r, col = c;
                break;
            }
    // Tile colours are not fixed by the test, so a board without such a pair stops it here instead
    // of tapping tile -1 -1.
    ASSERT_GE(row, 0);
    run("tile " + std::to_string(row) + " " + std::to_string(col));
    // Checked before any time passes: the tap itself hides the hand.
    EXPECT_FALSE(active("Canvas/Guide/Handle"));
    advance(6.0);  // a big first group pops for a few seconds
    EXPECT_TRUE(active("Canvas/Guide/Handle"));
    EXPECT_EQ(CreateStar::instance->count, 1);
}

TEST_F(MenuTest, RatingStarsLightUpToTheChosenOneAndFourOrMoreAskForAReview) {
    engine.prefs().setInt("SwitchScenes", 2);
    engine.loadScene(1);
    advance(1.6);
    engine.find("Canvas/EvaluationPanel")->setActive(true);
    frames(1);
    const std::string stars = "Canvas/EvaluationPanel/Box/Evaluation_Starts/";
    auto lit = [&](int star) { return active((stars + "Star" + std::to_string(star) + "/Lit").c_str()); };
    run("tap " + stars + "Star5");
    // Going from five stars down to two shows that a lower choice also puts out the stars above
    // it.
    run("tap " + stars + "Star2");
    EXPECT_TRUE(lit(1) && lit(2));
    EXPECT_FALSE(lit(3) || lit(4) || lit(5));
    // The reference cast throws if the engine runs on any other device; only the desktop one keeps
    // the list of calls counted below.
    const auto& device = dynamic_cast<platform::DesktopDevice&>(*Voltrel::Ad::AdPlatform::of(engine).device);
    const auto storeVisits = [&] { return std::count(device.calls().begin(), device.calls().end(), "navigateToMarket"); };
    run("tap Canvas/EvaluationPanel/Box/Confirm_btn");
    EXPECT_EQ(storeVisits(), 0);
    // Opened again for a second rating: two stars made no store visit, four must make exactly one.
    engine.find("Canvas/EvaluationPanel")->setActive(true);
    run("tap " + stars + "Star4");
    EXPECT_TRUE(lit(3) && lit(4));
    run("tap Canvas/EvaluationPanel/Box/Confirm_btn");
    EXPECT_EQ(storeVisits(), 1);
    EXPECT_FALSE(active("Canvas/EvaluationPanel"));
}

}  // namespace
