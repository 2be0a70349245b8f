// Gift boxes: what each holds this scene load, and their opened state kept under the box's object name.
#include "board/RewardScrppt.h"

#include "cashout/CashOutManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

constexpr double kGiftSetUpDelay = 1.0;

void lookOpened(engine::SceneObject& box, const std::string& sprite, bool opened) {
    if (auto* image = box.component<engine::Image>()) image->setSprite(sprite);
    if (auto* button = box.component<engine::Button>()) button->setInteractable(!opened);
}

}  // namespace

void RewardScrppt::onStart() {
    clear_Btndata = [self = engine::Ref<RewardScrppt>(this)] {
        if (self) self->Clear_btnData();
    };
    invoke(kGiftSetUpDelay, [this] { InitGift(); });
}

void RewardScrppt::onDestroy() { clear_Btndata = nullptr; }

GiftReward::GiftType RewardScrppt::Probability() {
    const int r = engine().random().range(0, 9);
    if (!Voltrel::CashOut::CashOutManager::CashOutBool) return GiftReward::GiftType::Gold;
    if (r < 4) return GiftReward::GiftType::PP;
    if (r < 6) return GiftReward::GiftType::Diamond;
    return GiftReward::GiftType::Gold;
}

void RewardScrppt::InitGift() {
    if (!GiftView) return;
    for (const auto& box : GiftView->children()) {
        if (auto* gift = box->component<GiftReward>()) gift->giftType = Probability();
        InitGift_btn(*box);
    }
}

void RewardScrppt::InitGift_btn(engine::SceneObject& box) {
    const int state = engine().prefs().getInt(box.name());
    if (state <= 0) return;
    if (engine::SceneObject* shown = box.child(static_cast<size_t>(state - 1))) shown->setActive(true);
    lookOpened(box, GiftSprite[1], true);
}

void RewardScrppt::Clear_btnData() {
    if (!GiftView) return;
    for (const auto& box : GiftView->children()) {
        lookOpened(*box, GiftSprite[0], false);
        for (const auto& content : box->children()) content->setActive(false);
        engine().prefs().deleteKey(box->name());
    }
}
