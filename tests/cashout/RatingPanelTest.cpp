// The rating panel with cash-out on: a level whose index is a multiple of 3 shows it, its close button plays the
// replay interstitial, four stars or more lead to the store, and a prompt is only counted when a panel showed.
#include "tests/cashout/CashOutFixture.h"

#include <algorithm>

#include "ads/AdPlatform.h"
#include "ads/CAd.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/device/DesktopDevice.h"

namespace cashouttest {
namespace {

constexpr const char* kPanel = "Canvas/EvaluationPanel";

class RatingPanel : public CashOutTest {
protected:
    bool shown(const std::string& path) { return run("find " + path).value("activeInHierarchy", false); }
    int prompts() { return engine.prefs().getInt("VoltrelAskForReviewNowNum"); }
    // A new run of the game, as far as the once-per-run guard goes, into regular level `index`.
    void playLevel(int index) {
        Voltrel::Ad::CAd::instance().isReview = false;
        engine.prefs().setInt("SwitchScenes", 2);
        engine.prefs().setInt("Noviclevel", 6);
        engine.prefs().setInt("index", index);
        engine.loadScene(1);
        advance(1.6);
    }
    long storeVisits() {
        const auto& device = dynamic_cast<platform::DesktopDevice&>(*Voltrel::Ad::AdPlatform::of(engine).device);
        return std::count(device.calls().begin(), device.calls().end(), "navigateToMarket");
    }
};

TEST_F(RatingPanel, ShowsOnEveryLoadAndBothOfItsWaysOutWork) {
    playLevel(6);
    ASSERT_TRUE(shown(kPanel));
    EXPECT_EQ(prompts(), 1);
    tap(std::string(kPanel) + "/Box/Close_btn");
    frames(3);
    EXPECT_FALSE(shown(kPanel));
    EXPECT_TRUE(shown("//AdInterstitial")) << "the close button's replay interstitial shows whatever the pacing";
    tap("//AdInterstitialClose");
    frames(3);

    playLevel(9);  // a later scene load: the run's manager gets this scene's panel
    ASSERT_TRUE(shown(kPanel));
    EXPECT_EQ(prompts(), 2);
    tap(std::string(kPanel) + "/Box/Evaluation_Starts/Star5");
    tap(std::string(kPanel) + "/Box/Confirm_btn");
    EXPECT_FALSE(shown(kPanel));
    EXPECT_EQ(storeVisits(), 1) << "more than three stars ask for the store review";

    // On the menu there is no rating panel to show: the prompt is not spent.
    engine.loadScene(0);
    advance(0.5);
    Voltrel::Ad::CAd::instance().isReview = false;
    Voltrel::Ad::CAd::instance().AskForReviewNow();
    EXPECT_EQ(prompts(), 2);
    playLevel(12);
    EXPECT_TRUE(shown(kPanel));
    EXPECT_EQ(prompts(), 3);
}

}  // namespace
}  // namespace cashouttest
