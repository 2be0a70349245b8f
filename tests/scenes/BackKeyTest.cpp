// The back key acts through the topmost panel's own close button; with none shown it pauses or asks to quit.
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

// Presses Escape through the headless driver's key command and reads which panels are active
// afterwards. The tests walk a scene through several presses in a row, so each press starts from
// the panels the last one left. In the level, game time is advanced after a press before the
// panels are checked. Both scenes are covered: scene 1, where a press with no panel shown pauses,
// and scene 0, where it asks about quitting.
class BackKey : public SceneTest {
protected:
    // A failed ASSERT leaves only this helper, so the calling test goes on to its own checks.
    void back() { ASSERT_EQ(run("key Escape")["ok"], true); }
    void openLevel() {
        engine.prefs().setInt("SwitchScenes", 2);
        open(1);
    }
    // Both lookups are dereferenced unchecked: the path must exist and its object must carry a
    // Button.
    engine::Button& button(const std::string& path) { return *engine.find(path)->component<engine::Button>(); }
};

TEST_F(BackKey, InALevelItOpensThePauseAndClosesTheTopmostPanelFirst) {
    openLevel();
    back();
    advance(0.7);
    EXPECT_TRUE(active("Canvas/PausePanelTra"));
    back();
    advance(0.5);
    EXPECT_FALSE(active("Canvas/PausePanelTra")) << "Escape is the panel's Resume";

    run("tap Canvas/GiftPanelTrue");
    advance(0.4);
    ASSERT_TRUE(active("Canvas/GitPanel"));
    back();
    advance(0.4);
    EXPECT_FALSE(active("Canvas/GitPanel"));
    EXPECT_FALSE(active("Canvas/PausePanelTra")) << "one press closes one panel and opens nothing";
}

TEST_F(BackKey, ALockedButtonStaysLockedAndTheGoldPrizeCannotBeBackedOutOf) {
    openLevel();
    button("Canvas/ShowPausePanel").setInteractable(false);
    back();
    advance(0.7);
    EXPECT_FALSE(active("Canvas/PausePanelTra")) << "a locked pause button is not pressed by the back key";

    run("tap Canvas/GiftPanelTrue");
    // The prize panel is switched on directly above the open GitPanel. The press must neither
    // close it nor fall through to the panel beneath, so both are checked afterwards.
    engine.find("Canvas/ADPanel")->setActive(true);
    advance(0.4);
    back();
    advance(0.5);
    EXPECT_TRUE(active("Canvas/ADPanel"));
    EXPECT_TRUE(active("Canvas/GitPanel")) << "the panel under the prize keeps its place too";
}

TEST_F(BackKey, OnTheMenuItAsksBeforeQuittingAndClosesTheContinuePanel) {
    open(0);
    back();
    ASSERT_TRUE(active("Canvas/QuitPanel"));
    EXPECT_EQ(text("Canvas/QuitPanel/Box/Title"), "Quit the game?");
    back();
    EXPECT_FALSE(active("Canvas/QuitPanel")) << "Escape is the question's Cancel";
    EXPECT_FALSE(engine.quitRequested());

    engine.prefs().setInt("index", 7);
    run("tap Canvas/Scene2_btn");
    ASSERT_TRUE(active("Canvas/Panel"));
    back();
    EXPECT_FALSE(active("Canvas/Panel"));
    // The press that closed the panel must not raise the quit question as well; that takes the
    // next press, made with nothing open.
    EXPECT_FALSE(active("Canvas/QuitPanel"));

    back();
    run("tap Canvas/QuitPanel/Box/Quit_btn");
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(BackKey, KeyCommandNamesTheKeysItKnows) {
    open(0);
    EXPECT_EQ(run("key Enter")["key"], "Enter");
    EXPECT_FALSE(active("Canvas/QuitPanel")) << "only Escape is the back key";
    // A missing key name, an unknown one and one argument too many must each be answered with an
    // error.
    for (const char* bad : {"key", "key F13", "key Escape Enter"})
        EXPECT_TRUE(run(bad).contains("error")) << bad;
}

}  // namespace
