// The test back end and its panel: a video shows the success and fail buttons, an interstitial only the close
// button, and each button ends the request once.
#include <gtest/gtest.h>

#include "ads/CAd.h"
#include "ads/CAdVoltrel.h"
#include "ads/TestAdView.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using Voltrel::Ad::CAd;
using Voltrel::Ad::TestAdView;

// The fixture builds a scene with one TestAdView, puts a CAdVoltrel behind CAd and initialises it.
// The tests request ads through CAd::Ad() and press the panel's buttons, by simulated tap or by
// calling the handler. Callbacks write to the journal or a counter, so a second press that got
// through would leave an extra entry.
class BackEndPanelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        engine.scenes().add(0, {"Panel", [](engine::SceneObject& root) {
                                    root.createChild("TestAdView").addComponent<TestAdView>();
                                }});
        engine.loadScene(0);
        frames(2);
        CAd::instance().ad = std::make_shared<Voltrel::Ad::CAdVoltrel>();
        CAd::Ad().Init();
    }
    // A part counts as shown only while the panel above it is active too. The lookup result is
    // dereferenced unchecked, so a misspelt part name crashes the test.
    bool shown(const char* part) { return engine.find(std::string("TestAdView/") + part)->activeInHierarchy(); }
};

TEST_F(BackEndPanelTest, AVideoShowsSuccessAndFailAndEachButtonEndsItOnce) {
    ASSERT_TRUE(TestAdView::Instance);
    EXPECT_FALSE(engine.find("TestAdView")->activeSelf());
    const struct {
        const char* button;
        const char* call;
    } cases[] = {{"rewardSuccess", "success"}, {"rewardFail", "skip"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Both cases share one engine and journal; uncleared, the second would compare {"success",
        // "skip"} with {"skip"}.
        journal.clear();
        CAd::Ad().ShowRewardAd("1", "Gift", [this] { journal.push_back("success"); },
                               [this] { journal.push_back("skip"); }, [this] { journal.push_back("noad"); });
        EXPECT_TRUE(shown("rewardSuccess") && shown("rewardFail"));
        EXPECT_FALSE(shown("interClose"));
        EXPECT_TRUE(engine.tapWorld(engine.find(std::string("TestAdView/") + c.button)->worldCenter()).hit);
        // The hit result is ignored here, because the first tap has already closed the panel.
        engine.tapWorld(engine.find(std::string("TestAdView/") + c.button)->worldCenter());
        EXPECT_EQ(journal, std::vector<std::string>{c.call});
        EXPECT_FALSE(engine.find("TestAdView")->activeSelf());
    }
}

TEST_F(BackEndPanelTest, AnInterstitialShowsOnlyTheCloseButton) {
    int closed = 0;
    CAd::Ad().ShowAdAnyway("Game", "C_Replay", [&] { ++closed; });
    EXPECT_TRUE(shown("interClose"));
    EXPECT_FALSE(shown("rewardSuccess") || shown("rewardFail"));
    TestAdView::Instance->InterClose();
    // Calling the handler directly bypasses hit testing, so the second close reaches it although
    // the panel is gone.
    TestAdView::Instance->InterClose();
    EXPECT_EQ(closed, 1);
}

}  // namespace
