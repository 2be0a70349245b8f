// The back key in a level with cash-out on: it acts on whatever is in front (the receive dialog, an ad, the
// loading overlay) through that thing's own close button, and reaches the pause panel only when nothing is open.
#include "tests/cashout/CashOutFixture.h"

#include "ads/CAd.h"

namespace cashouttest {
namespace {

constexpr const char* kCard = "//ReceiveView/_payPalReceive/";
constexpr const char* kPause = "Canvas/PausePanelTra";

class BackKey : public CashOutTest {
protected:
    void back() { ASSERT_EQ(run("key Escape")["ok"], true); }
    bool shown(const std::string& path) { return run("find " + path).value("activeInHierarchy", false); }
    bool exists(const std::string& path) { return !run("find " + path).contains("error"); }
};

TEST_F(BackKey, EscapePressesTheCloseButtonOfWhatIsInFrontOnceItShows) {
    open("PayPal", "Direct");
    ASSERT_TRUE(dialogOpen());
    back();
    advance(0.5);
    EXPECT_TRUE(dialogOpen()) << "the dialog's close button shows only after 3 s";
    EXPECT_FALSE(shown(kPause));

    advance(3);
    back();
    frames(3);
    ASSERT_TRUE(exists("//AdInterstitial")) << "closing the dialog shows an interstitial";
    back();
    frames(3);
    EXPECT_FALSE(exists("//AdInterstitial")) << "Escape is the interstitial's close button";
    advance(1);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(notPaid, 1);
    EXPECT_FALSE(shown(kPause)) << "nothing behind the dialog or the ad reacted";
    EXPECT_EQ(run("scene")["index"], 1);

    back();
    advance(0.7);
    EXPECT_TRUE(shown(kPause)) << "with nothing open Escape pauses";
}

TEST_F(BackKey, OverAVideoEscapeIsItsCloseAndOverTheLoadingOverlayNothing) {
    // A video asked for by a button on the board, with no panel around it; a missing one is waited for 5 s.
    run("ads next noad");
    int noAd = 0;
    Voltrel::Ad::CAd::Ad().ShowRewardAd("PayPal", "CashOutChestBtn", [] {}, [] {}, [&noAd] { ++noAd; });
    frames(2);
    ASSERT_TRUE(shown("//LoadUI"));
    back();
    advance(0.7);
    EXPECT_FALSE(shown(kPause)) << "the pause panel does not open behind the loading overlay";
    advance(6);
    EXPECT_EQ(noAd, 1);
    EXPECT_FALSE(shown("//LoadUI"));

    open("PayPal", "Video");
    tap(std::string(kCard) + "_redeemBtn2");  // the video plays on game time
    frames(3);
    ASSERT_TRUE(shown("//AdVideo"));
    back();
    frames(3);
    EXPECT_FALSE(exists("//AdVideo")) << "Escape closes the video as its close button does: a skip";
    advance(1);
    EXPECT_EQ(notPaid, 1);
    EXPECT_DOUBLE_EQ(cash("PayPal"), 0);
    EXPECT_FALSE(shown(kPause));
    EXPECT_FALSE(shown("Canvas/QuitPanel"));
}

}  // namespace
}  // namespace cashouttest
