// What stands in front, as the player sees it and as taps find it: pages over the game and the wallet bar,
// the open language list over every page, toasts over everything but a video.
#include <algorithm>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/render/DrawOrder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/TapRouter.h"
#include "engine/ui/Text.h"
#include "services/ui/TipsView.h"
#include "tests/scenes/SceneFixture.h"

namespace {

// Checks layering in two ways that have to agree: the position of objects in the drawing order,
// and the object a tap really reaches. Panels are mostly switched on directly, with the wallet bar
// shown by showWallet, so that both stand on screen together. The layout tests compare bounding
// boxes instead, either against the banner's edge or with overlap. A greater drawnAt means further
// in front.
class Layers : public scenetest::SceneTest {
protected:
    // The wallet bar as cash-out shows it.
    void showWallet() { engine.find("//CashOutView")->setActive(true); }

    // Position of `path` in the drawing, back to front; -1 while it is not drawn.
    int drawnAt(const std::string& path) {
        const engine::SceneObject* wanted = engine.find(path);
        // The index counts all nodes visited under all roots, so objects from different layers can
        // be compared. A path that is not found matches no node and stays at -1, so an object
        // expected behind another should itself be shown.
        int at = -1, index = 0;
        engine::forEachInDrawOrder(engine.roots(), [&](engine::SceneObject& node) {
            if (&node == wanted) at = index;
            ++index;
        });
        return at;
    }
};

TEST_F(Layers, AnOpenPanelOfTheLevelStandsInFrontOfTheWalletBar) {
    engine.prefs().setInt("SwitchScenes", 2);
    open(1);
    showWallet();
    // Proves first that the bar does take taps when uncovered; otherwise the check below could
    // pass without any panel in front.
    ASSERT_EQ(run("tap //CashOutView/Icons0")["hit"], "Icons0") << "the bar takes taps while nothing covers it";
    engine.find("//CurrencyFlyCash")->setActive(true);
    struct Case {
        const char* panel;
        const char* bar;  // the part of the wallet bar under the panel's title or close button
    };
    for (const Case& c : {Case{"Canvas/GitPanel", "//CashOutView/Icons2"}, Case{"Canvas/Day_Panel", "//CashOutView/Icons1"},
                          Case{"Canvas/VictoryPanel", "//CashOutView/_signBtn"}, Case{"Canvas/PausePanelTra", "//CashOutView/Icons0"}}) {
        SCOPED_TRACE(c.panel);
        engine::SceneObject* panel = engine.find(c.panel);
        panel->setActive(true);
        // The panel's parts are set to full size, so they cover the bar as they do once fully
        // open.
        for (auto& child : panel->children()) child->setLocalScale({1, 1, 1});
        frames(1);
        ASSERT_TRUE(panel->activeInHierarchy());
        // Only the bar's own part must not be hit. A reply without a hit reads as an empty string
        // and passes too.
        EXPECT_NE(run(std::string("tap ") + c.bar).value("hit", std::string()), engine.find(c.bar)->name());
        EXPECT_GT(drawnAt(c.panel), drawnAt(c.bar));
        // Nor does the drifting banknote or the board's hover outline show through it.
        EXPECT_GT(drawnAt(c.panel), drawnAt("//CurrencyFlyCash"));
        EXPECT_GT(drawnAt(c.panel), drawnAt("Canvas/Board/GroupHover"));
        // Hidden again, with a frame to settle, so that the next case tests its own panel and not
        // this one.
        panel->setActive(false);
        frames(1);
    }
}

TEST_F(Layers, TheOpenLanguageListStandsInFrontOfTheWalletBarAndTheBanner) {
    open(0);
    showWallet();
    run("tap Canvas/LanguageDropdown");
    ASSERT_NE(engine.find("//DropdownList"), nullptr);
    EXPECT_GT(drawnAt("//DropdownList"), drawnAt("//CashOutView"));
    int shown = 0;
    for (int item = 0; item < 18; ++item) {
        const engine::SceneObject* row = engine.find("//DropdownList/Item " + std::to_string(item));
        if (!row->activeInHierarchy()) continue;  // scrolled out of the list's window
        ++shown;
        // The router is asked directly, because a real tap would choose the row instead of only
        // finding it.
        const engine::SceneObject* hit = engine::TapRouter::topmostAt(engine.roots(), row->worldCenter());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), row->name()) << "a row is never under the wallet bar";
    }
    // Rows outside the window are skipped above, so without this count the loop could pass having
    // checked few or none.
    EXPECT_EQ(shown, 18) << "all eighteen fit between the canvas edges";
    EXPECT_TRUE(run("scroll //DropdownList -2")["scrolled"]);
    // The list object carries no Dropdown of its own. The lookup is dereferenced, so the list must
    // still be open after the scroll.
    EXPECT_EQ(engine.find("//DropdownList")->component<engine::Dropdown>(), nullptr);
}

TEST_F(Layers, AToastStandsInFrontOfTheCashOutPagesAndBehindAVideo) {
    open(0);
    showWallet();
    engine.find("//CurrencyView_PayPal")->setActive(true);
    advance(0.6);
    ToolUtil::TipsView::OpenTipsView("Have not to reach more yet.");
    frames(1);
    EXPECT_GT(drawnAt("//TipsUI"), drawnAt("//CurrencyView_PayPal/Box/Title"));
    EXPECT_GT(drawnAt("//TipsUI"), drawnAt("//CashOutView"));

    run("tap //CurrencyView_PayPal/Box/_adBtn");
    // The video does not have to appear at once: up to 120 frames are run, stopping as soon as it
    // is found.
    for (int frame = 0; frame < 120 && !engine.find("//AdVideo"); ++frame) frames(1);
    ASSERT_NE(engine.find("//AdVideo"), nullptr);
    // Raised while the video is already showing, so the video must stay in front even of a newer
    // toast.
    ToolUtil::TipsView::OpenTipsView("Have not reach the goal yet.");
    frames(1);
    EXPECT_LT(drawnAt("//TipsUI"), drawnAt("//AdVideo"));
}

TEST_F(Layers, TheLevelIsLaidOutAboveTheBannersStripInAnyWindow) {
    engine.prefs().setInt("SwitchScenes", 2);
    open(1);
    EXPECT_GT(engine.screen().bottomStrip(), 0) << "kept before the banner arrives";
    // Gives the banner time to arrive; its place was already checked to be kept free before that.
    advance(15);
    const engine::SceneObject* banner = engine.find("//AdBanner");
    ASSERT_TRUE(banner && banner->activeInHierarchy());
    // Two portrait windows of different proportions and one landscape window, all applied to the
    // same running level.
    for (const engine::Vec2 window : {engine::Vec2{540, 960}, engine::Vec2{720, 1600}, engine::Vec2{1280, 800}}) {
        SCOPED_TRACE(std::to_string(window.x) + " x " + std::to_string(window.y));
        engine.screen().setWindowSize(window);
        // Screen y grows downwards while world y grows upwards. The banner's top edge is therefore
        // its worldMax, and a button is clear when its worldMin maps to a screen y no greater than
        // that. The extra 0.5 allows for half a pixel of rounding.
        const float bannerTop = engine.screen().worldToScreen({0, banner->worldMax().y}).y;
        EXPECT_LE(engine.screen().worldToScreen({0, banner->worldMin().y}).y, window.y + 0.5f) << "the banner is seen whole";
        for (engine::Button* button : engine.find("Canvas")->componentsInChildren<engine::Button>(false)) {
            if (!button->object().activeInHierarchy()) continue;
            EXPECT_LE(engine.screen().worldToScreen({0, button->object().worldMin().y}).y, bannerTop + 0.5f)
                << button->object().name() << " reaches into the banner's strip";
        }
    }
}

}  // namespace

namespace {

// Bounding boxes overlap only when they do so on both axes. The comparisons are strict, so
// touching is allowed: spans of 0 to 10 and 10 to 20 do not overlap.
bool overlap(const engine::SceneObject& a, const engine::SceneObject& b) {
    return a.worldMin().x < b.worldMax().x && b.worldMin().x < a.worldMax().x && a.worldMin().y < b.worldMax().y &&
           b.worldMin().y < a.worldMax().y;
}

TEST_F(Layers, TheWalletBarLeavesTheMenuTitleClear) {
    open(0);
    showWallet();
    for (const char* text : {"Canvas/Title", "Canvas/Subtitle"})
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(overlap(*engine.find(text), *engine.find("//CashOutView/Icons" + std::to_string(i)))) << text;
    EXPECT_FALSE(overlap(*engine.find("Canvas/Title"), *engine.find("Canvas/Subtitle")));
}

TEST_F(Layers, TextsOfTheWalletAndTheReceiveCardsKeepClearOfEachOther) {
    engine.prefs().setInt("SwitchScenes", 2);
    open(1);
    showWallet();
    engine.find("Canvas/VictoryPanelText")->setLocalScale({1, 1, 1});  // the stamp as it reads once grown in
    for (int i = 0; i < 3; ++i) {
        const std::string icon = "//CashOutView/Icons" + std::to_string(i);
        EXPECT_FALSE(overlap(*engine.find(icon), *engine.find("Canvas/VictoryPanelText")));
        EXPECT_FALSE(overlap(*engine.find("Canvas/ScoreSlider"), *engine.find("Canvas/VictoryPanelText")));
        EXPECT_FALSE(overlap(*engine.find(icon + "/Text"), *engine.find(icon + "/Coin"))) << icon;
    }
    // Each card is paired with its own collect button, since the button numbers 0, 1 and 4 do not
    // follow the order of the cards.
    const std::pair<const char*, const char*> cards[] = {{"//ReceiveView/_payPalReceive", "_redeemBtn0"},
                                                         {"//ReceiveView/_AmazonReceive", "_redeemBtn1"},
                                                         {"//ReceiveView/_btcReceive", "_redeemBtn4"}};
    for (const auto& [card, collect] : cards) {
        SCOPED_TRACE(card);
        const std::string at(card);
        const std::vector<std::string> stacked{at + "/Balance", at + "/RecvieBar/CashText", at + "/RecvieBar/Track",
                                               at + "/" + collect};
        // Starting b after a compares each pair once and no box with itself: four parts give 3 + 2
        // + 1 = 6 pairs per card.
        for (size_t a = 0; a < stacked.size(); ++a)
            for (size_t b = a + 1; b < stacked.size(); ++b)
                EXPECT_FALSE(overlap(*engine.find(stacked[a]), *engine.find(stacked[b]))) << stacked[a] << " and " << stacked[b];
    }
}

}  // namespace
