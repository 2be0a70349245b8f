// Toast timing: appear at once on an opaque plate while rising for 2 s, fade out from 1.5 s, gone at 2 s.
#include "services/ui/TipsView.h"

#include "engine/render/DrawLayer.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/localization/LanguageMgr.h"

namespace ToolUtil {

namespace {

// Short enough that the text is readable for nearly all of its life.
constexpr double kFadeIn = 0.15;
constexpr float kPlateAlpha = 0.92f;
constexpr double kRise = 2.0;
constexpr double kFadeOutAt = 1.5;
constexpr double kFadeOut = 0.5;
constexpr double kLife = 2.0;
constexpr float kSpinnerDegreesPerSecond = 100;

}  // namespace

engine::Template TipsView::defaultToast() {
    return {"TipsUI", [](engine::SceneObject& root) {
                root.setSize({860, 130});
                auto& image = root.addComponent<engine::Image>("Sprites/Mask_Dark");
                image.setColor({0.12f, 0.1f, 0.2f, 0});
                image.setCatchesTaps(false);
                auto& label = root.createChild("Text");
                label.stretchToParent();
                auto& text = label.addComponent<engine::Text>();
                text.setFontSize(44);
                text.setBestFit(true, 26);
                text.setColor({1, 1, 1, 0});
                text.setCatchesTaps(false);
            }};
}

void TipsView::OpenTipsView(std::string_view tips) { Instance().CreateTipsUI(LanguageMgr::GetValueToKey(tips)); }

void TipsView::onStart() { findParts(); }

void TipsView::placeOnTop() {
    // Toasts answer what the player just did, so they stand in front of every page; only a full-screen ad covers them.
    if (!object().component<engine::DrawLayer>()) object().addComponent<engine::DrawLayer>(engine::DrawLayer::kNotices);
    // A view made on demand covers the screen, so its toasts start from the middle.
    engine::SceneObject* parent = object().parent();
    if (parent && parent != &engine().sceneRoot()) return;
    object().stretchToParent();
    object().setAsLastSibling();
}

void TipsView::findParts() {
    if (!_loadUI) {
        _loadUI = object().findInSubtree("LoadUI");
        if (!_loadUI) {
            placeOnTop();
            const engine::Vec2 screen = engine().screen().referenceSize();
            auto& overlay = object().createChild("LoadUI");
            overlay.setSize(screen);
            overlay.addComponent<engine::Image>("Sprites/Mask_Dark");
            // While an ad is being fetched the back key does nothing, as taps do.
            overlay.addComponent<engine::BackButton>();
            overlay.createChild("loading").setSize({150, 150});
            overlay.findChild("loading")->addComponent<engine::Image>("Sprites/Rays");
            overlay.setActive(false);
            _loadUI = &overlay;
        }
    }
    if (!_loading && _loadUI) _loading = _loadUI->findInSubtree("loading");
}

void TipsView::CreateTipsUI(const std::string& tips) { CreateTipsUI(tips, _tipsUI); }

void TipsView::CreateTipsUI(const std::string& tips, const engine::Template& look) {
    // The same text twice in one frame is one toast, not two stacked copies.
    const std::uint64_t frame = engine().time().frameCount;
    if (tips == _lastTips && frame == _lastFrame) return;
    _lastTips = tips;
    _lastFrame = frame;
    findParts();
    placeOnTop();
    auto& toast = engine().instantiate(look, object());
    toast.setActive(true);
    toast.setLocalPosition(_startPos);
    auto* image = toast.component<engine::Image>();
    auto* text = toast.componentInChildren<engine::Text>(true);
    if (text) text->setText(tips);

    if (image) {
        engine::fadeAlpha(*image, kPlateAlpha, kFadeIn);
        engine::fadeAlpha(*image, 0.0f, kFadeOut).withDelay(kFadeOutAt);
    }
    if (text) {
        engine::fadeAlpha(*text, 1.0f, kFadeIn);
        engine::fadeAlpha(*text, 0.0f, kFadeOut).withDelay(kFadeOutAt);
    }
    engine::moveLocal(toast, _endPos, kRise).withEase(engine::Ease::OutQuad);

    const engine::Ref<engine::SceneObject> clone(&toast);
    engine().scheduler().after(kLife, [clone] {
        if (!clone) return;
        clone->engine().tweens().stopTweensOf(*clone);
        clone->engine().destroy(*clone);
    });
}

void TipsView::OpenLoadUI() {
    findParts();
    if (_loadUI) _loadUI->setActive(true);
    _loadingAnim = true;
}

void TipsView::CloseLoadUI() {
    findParts();
    if (_loadUI) _loadUI->setActive(false);
    _loadingAnim = false;
}

void TipsView::onUpdate(double dt) {
    if (!_loadingAnim || !_loading) return;
    _loadingZ += kSpinnerDegreesPerSecond * static_cast<float>(dt);
    _loading->setLocalRotation(_loadingZ);
}

}  // namespace ToolUtil
