// Test panel: each button runs its callback once, then hides the panel.
#include "ads/TestAdView.h"

#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Voltrel::Ad {

namespace {

// Shows buttons in place of a real ad and turns a tap into the caller's callback. ShowReward and
// ShowInter find the panel through Instance, store the callbacks in it and show the buttons for
// that kind of ad. A tap takes its callback out, hides the panel and then calls it. Instance is
// set in onStart, so a request made before that is answered at once without a panel.
engine::SceneObject& addPanelButton(engine::SceneObject& parent, const char* name, const char* caption,
                                    engine::Vec3 position, std::function<void()> onClick) {
    engine::SceneObject& object = parent.createChild(name);
    object.setSize({420, 140});
    object.setLocalPosition(position);
    object.addComponent<engine::Image>("Sprites/Button_Green");
    object.addComponent<engine::Button>().clicked().add(std::move(onClick));
    engine::SceneObject& label = object.createChild("Text");
    label.setSize({420, 140});
    // The label is as large as the button, so it would cover the whole tap area if it caught taps
    // itself.
    label.addComponent<engine::Text>(caption).setCatchesTaps(false);
    return object;
}

}  // namespace

void TestAdView::onCreate() { buildMissingParts(); }

void TestAdView::onStart() {
    Instance = this;
    object().setActive(false);
}

void TestAdView::buildMissingParts() {
    const engine::Ref<TestAdView> self(this);
    if (!bg) {
        engine::SceneObject& back = object().createChild("bg");
        back.stretchToParent();
        back.addComponent<engine::Image>("Sprites/Mask_Dark");
        bg = &back;
    }
    // A part that is already set is kept as it is and gets no handler here. The two reward buttons
    // are 420 wide with positions 460 apart, which leaves a gap of 40.
    if (!rewardSuccess)
        rewardSuccess = &addPanelButton(object(), "rewardSuccess", "Reward", {-230, 0, 0}, [self] {
            if (self) self->RewardAdSuccess();
        });
    if (!rewardFail)
        rewardFail = &addPanelButton(object(), "rewardFail", "Skip", {230, 0, 0}, [self] {
            if (self) self->RewardAdFail();
        });
    if (!interClose)
        interClose = &addPanelButton(object(), "interClose", "Close", {0, -300, 0}, [self] {
            if (self) self->InterClose();
        });
}

void TestAdView::showParts(bool reward) {
    object().setActive(true);
    if (rewardSuccess) rewardSuccess->setActive(reward);
    if (rewardFail) rewardFail->setActive(reward);
    if (interClose) interClose->setActive(!reward);
}

void TestAdView::ShowReward(std::function<void()> SucceCall, std::function<void()> SkipCall,
                            std::function<void()> NoAdCall) {
    TestAdView* view = Instance.get();
    if (!view) {
        if (NoAdCall) NoAdCall();
        return;
    }
    view->_succeCall = std::move(SucceCall);
    view->_skipCall = std::move(SkipCall);
    view->_noAdCall = std::move(NoAdCall);
    view->showParts(true);
}

void TestAdView::ShowInter(std::function<void()> CloseCall) {
    TestAdView* view = Instance.get();
    if (!view) {
        if (CloseCall) CloseCall();
        return;
    }
    view->_closeCall = std::move(CloseCall);
    view->showParts(false);
}

void TestAdView::hide() {
    _succeCall = _skipCall = _noAdCall = nullptr;
    object().setActive(false);
}

void TestAdView::RewardAdSuccess() {
    // The callback has to be taken out before hide(), which clears _succeCall.
    auto call = std::exchange(_succeCall, nullptr);
    hide();
    // Called last, so the callback may request the next ad at once; a hide() after it would close
    // that new panel and drop its callbacks.
    if (call) call();
}

void TestAdView::RewardAdFail() {
    auto call = std::exchange(_skipCall, nullptr);
    hide();
    if (call) call();
}

void TestAdView::InterClose() {
    auto call = std::exchange(_closeCall, nullptr);
    hide();
    if (call) call();
}

}  // namespace Voltrel::Ad
