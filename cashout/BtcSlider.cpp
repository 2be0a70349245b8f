// Gift states live in the preferences under each icon's name; a claim is stored only once the reward is
// collected, so a flow that does not open or ends unpaid keeps the gift waiting.
#include "cashout/BtcSlider.h"

#include <string>

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "cashout/PreferenceKey.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "services/localization/LanguageMgr.h"

namespace Voltrel::CashOut {

namespace {

// Drives the gift slider from stored counts. Each showing with cash-out on adds one to the stored
// level count, rebuilds the icons and marks every unclaimed gift within that count as reached,
// with a pulsing white icon. The button opens the receive dialog for the first reached gift, and
// the dialog's callback marks it claimed. ButtonCheck follows both paths and starts the round over
// once all gifts are claimed.
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGray{0.5f, 0.5f, 0.5f, 1};

void tint(engine::SceneObject* object, bool white) {
    if (object)
        if (auto* image = object->component<engine::Image>()) image->setColor(white ? kWhite : kGray);
}

}  // namespace

void BtcSlider::onCreate() {
    if (Reward_Btn) Reward_Btn->clicked().add(engine::callOn(*this, &BtcSlider::OnRewardBtn));
}

int BtcSlider::state(int level) const { return engine().prefs().getInt(PreferenceKey::BtcGift(level)); }

void BtcSlider::setState(int level, int value) { engine().prefs().setInt(PreferenceKey::BtcGift(level), value); }

void BtcSlider::clearData() {
    engine::PreferenceStore& prefs = engine().prefs();
    // Only stored values go; the PassLevel member and the slider keep their last value until the
    // next onEnable.
    prefs.deleteKey(PreferenceKey::PassLevel);
    for (int level : GiftLevel) prefs.deleteKey(PreferenceKey::BtcGift(level));
}

void BtcSlider::onEnable() {
    const bool on = CashOutManager::CashOutBool;
    if (slider) slider->object().setActive(on);
    if (Reward_Btn) Reward_Btn->object().setActive(on);
    if (!on) return;
    engine::PreferenceStore& prefs = engine().prefs();
    // The flag is removed before the round is cleared, so one request clears once. This has to
    // come before the count is read, so that the new round starts at 1.
    if (prefs.getInt(PreferenceKey::SliderIsClear) == 1) {
        prefs.deleteKey(PreferenceKey::SliderIsClear);
        clearData();
    }
    // Enabling the component is itself what counts a level, so enabling it twice moves the
    // progress by two.
    PassLevel = prefs.getInt(PreferenceKey::PassLevel) + 1;
    prefs.setInt(PreferenceKey::PassLevel, PassLevel);

    // Rebuilt on every showing, so a panel shown twice never holds an icon twice.
    icon_group.clear();
    engine::SceneObject* icons = slider ? slider->object().findChild("Icon") : nullptr;
    // Icons pair with gift levels by child position, so the order of the children matters; surplus
    // icons or levels are left out.
    for (size_t n = 0; icons && n < icons->childCount() && n < GiftLevel.size(); ++n) {
        Gift gift{icons->child(n), GiftLevel[n]};
        if (auto* image = gift.icon->component<engine::Image>()) image->setSprite(ToolUtil::LanguageMgr::GetImg("P3/Coin"));
        look(gift, state(gift.level) == Reached);
        icon_group.push_back(gift);
    }
    if (slider) slider->setValue(static_cast<float>(PassLevel));
    for (const Gift& gift : icon_group) {
        // At a count of 6 the gifts for 3 and 6 pass. Gifts already reached pass again too, which
        // restarts their pulse.
        if (gift.level > PassLevel || state(gift.level) == Claimed) continue;
        setState(gift.level, Reached);
        look(gift, true);
        pulse(gift);
    }
    ButtonCheck();
}

void BtcSlider::look(const Gift& gift, bool white) { tint(gift.icon.get(), white); }

void BtcSlider::pulse(const Gift& gift) {
    // Storing a new handle over a running one would leave the old beat with nothing to stop it by.
    stopPulse(gift.level);
    if (!gift.icon) return;
    engine::SequenceHandle beat = engine::makeSequence(engine().tweens());
    beat.then(engine::scaleTo(*gift.icon, 1, 0.3)).then(engine::scaleTo(*gift.icon, 0.8f, 0.3));
    beat.repeatForever().boundTo(*gift.icon).asDecoration();
    Sequencess[gift.level] = beat;
}

void BtcSlider::stopPulse(int level) {
    if (auto it = Sequencess.find(level); it != Sequencess.end()) {
        it->second.stop();
        Sequencess.erase(it);
    }
}

void BtcSlider::ButtonCheck() {
    if (!Reward_Btn) return;
    engine::SceneObject* icon = Reward_Btn->object().findChild("Icon");
    if (auto* image = icon ? icon->component<engine::Image>() : nullptr)
        image->setSprite(ToolUtil::LanguageMgr::GetImg("P3/Coin"));
    // The list runs in ascending level order, so one waiting gift is enough to enable the button.
    for (const Gift& gift : icon_group)
        if (state(gift.level) == Reached) {
            Reward_Btn->setInteractable(true);
            tint(icon, true);
            return;
        }
    // With fewer than eight icons this stays false, so an incomplete or empty list never restarts
    // the round.
    bool allClaimed = icon_group.size() == GiftLevel.size();
    for (const Gift& gift : icon_group) allClaimed = allClaimed && state(gift.level) == Claimed;
    if (allClaimed) clearData();
    Reward_Btn->setInteractable(false);
    tint(icon, false);
}

void BtcSlider::OnRewardBtn() {
    const Gift* waiting = nullptr;
    for (const Gift& gift : icon_group)
        if (state(gift.level) == Reached) {
            waiting = &gift;
            break;
        }
    if (!waiting) return;
    // Copied because the pointer leads into icon_group, which another showing rebuilds while the
    // dialog may still be open.
    const int level = waiting->level;
    CashOutInstance::Instance().OpenRecvieView(
        std::string(CashOutCurrency::Currency_BTC), std::string(CashOutCurrency::Currency_ProgressBT),
        [self = engine::Ref<BtcSlider>(this), level] {
            // The component may be gone by the time the reward is collected.
            if (!self) return;
            self->setState(level, Claimed);
            self->stopPulse(level);
            for (const Gift& gift : self->icon_group)
                if (gift.level == level) {
                    self->look(gift, false);
                    if (gift.icon) gift.icon->setLocalScale({1, 1, 1});
                }
            // Runs after the claim is stored, so it sees either the next waiting gift or a
            // finished round.
            self->ButtonCheck();
        });
}

}  // namespace Voltrel::CashOut
