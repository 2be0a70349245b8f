// Toasts and the loading overlay.
#include "services/ui/TipsView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/localization/LanguageManager.h"
#include "tests/support/EngineFixture.h"

using ToolUtil::TipsView;

namespace {

// Checks the toasts and the loading overlay of the TipsView that Instance() gives, by stepping a
// headless engine. Toasts are children of the view's object, and toasts() returns those still
// alive, oldest first. The pointers are plain, so a test may read them only while their toast
// lives and has to ask again afterwards. The last test places a view in the scene by hand and
// expects it to be used.
class TipsViewTest : public testsupport::EngineTest {
protected:
    std::vector<engine::SceneObject*> toasts() {
        std::vector<engine::SceneObject*> found;
        for (const auto& child : TipsView::Instance().object().children())
            if (child->name() == "TipsUI" && !child->isDestroyed()) found.push_back(child.get());
        return found;
    }
};

TEST_F(TipsViewTest, ToastsStackRiseAndFadeAndEachLivesTwoSeconds) {
    // Set before the toasts open, as the English texts passed in are expected to appear in German.
    ToolUtil::LanguageManager::Instance().SetLanguage(ToolUtil::LanguageType::De);
    TipsView::OpenTipsView("Over purchase limit");
    TipsView::OpenTipsView("There's no key to open it");
    auto shown = toasts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->componentInChildren<engine::Text>()->text(), "Kauflimit überschritten");
    EXPECT_EQ(shown[1]->componentInChildren<engine::Text>()->text(), "Du hast keinen Schlüssel zum Öffnen");
    EXPECT_EQ(shown[0]->localPosition().y, -50);

    advance(1.0);
    // Both were opened in the same frame, so they have to be at the same height.
    EXPECT_EQ(shown[0]->localPosition().y, shown[1]->localPosition().y) << "they move up together";
    EXPECT_GT(shown[0]->localPosition().y, 0);
    EXPECT_GT(shown[0]->component<engine::Image>()->alpha(), 0.9f) << "an opaque plate";
    EXPECT_NEAR(shown[0]->componentInChildren<engine::Text>()->alpha(), 1.0f, 1e-4);

    // Opened one second after the other two, so it outlives them by a second.
    TipsView::Instance().CreateTipsUI("unchanged text");
    // Now at 1.75 s, halfway through the fade from 1.5 s to 2 s, hence an alpha of about a half.
    advance(0.75);
    EXPECT_LT(shown[0]->componentInChildren<engine::Text>()->alpha(), 0.6f) << "fading out after 1.5 s";
    // At 2.05 s the first two are gone and the pointers in shown must not be read any more; the
    // third toast is 1.05 s old.
    advance(0.3);
    auto left = toasts();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->componentInChildren<engine::Text>()->text(), "unchanged text");
    advance(1.0);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(TipsViewTest, LoadingOverlaySpinsWhileOpen) {
    auto& view = TipsView::Instance();
    frames(1);
    ASSERT_NE(view.loadUI(), nullptr);
    EXPECT_FALSE(view.loadUI()->activeSelf());
    const engine::Vec2 screen = engine.screen().referenceSize();
    EXPECT_FLOAT_EQ(view.loadUI()->worldCenter().x, screen.x / 2) << "covers the screen";
    EXPECT_FLOAT_EQ(view.loadUI()->worldCenter().y, screen.y / 2);
    view.OpenLoadUI();
    advance(0.5);
    EXPECT_TRUE(view.loadUI()->activeSelf());
    // 50 degrees in half a second is 100 a second. One frame turns about 1.7, so the tolerance of
    // 2 allows for one frame more or less.
    EXPECT_NEAR(view.loading()->localRotation(), 50, 2);
    view.CloseLoadUI();
    const float stopped = view.loading()->localRotation();
    advance(0.5);
    EXPECT_FALSE(view.loadUI()->activeSelf());
    // Compared exactly: the turning has to stop on closing, not go on while hidden.
    EXPECT_EQ(view.loading()->localRotation(), stopped);
}

TEST_F(TipsViewTest, AViewPlacedInTheSceneIsTheOneUsed) {
    auto& holder = engine.createObject("Tips");
    // The overlay and its child are built before the component is added, and the view has to take
    // them over rather than use an overlay of its own.
    auto& overlay = holder.createChild("LoadUI");
    overlay.createChild("loading");
    auto& placed = holder.addComponent<TipsView>();
    frames(1);
    EXPECT_EQ(&TipsView::Instance(), &placed);
    EXPECT_EQ(placed.loadUI(), &overlay);
}

}  // namespace
