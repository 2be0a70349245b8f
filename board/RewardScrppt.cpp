// Gift boxes: what each holds this scene load, and their opened state kept under the box's object name.
#include "board/RewardScrppt.h"

#include "board/model/GameMode.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "cashout/CashOutSmallView.h"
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

bool RewardScrppt::cashOutMode2() const {
    return Voltrel::CashOut::CashOutManager::CashOutBool && board::GameMode::current(engine().prefs()).mode2;
}

void RewardScrppt::openReceive(const char* currency, const char* eventName) {
    Voltrel::CashOut::CashOutInstance::Instance().OpenRecvieView(currency, eventName);
}

void RewardScrppt::chip(const char* currency, const char* eventName, Brixel_Cell& tile) {
    if (auto* chips = Voltrel::CashOut::CashOutSmallView::instance.get())
        chips->CreateCashOutSmall(currency, eventName, tile.object().worldPosition(), nullptr, true);
}

void RewardScrppt::SelectReward() {
    if (!board::GameMode::current(engine().prefs()).mode2 || LevelIndex > 4) return;
    const int c = ClickCount++;
    if (!Voltrel::CashOut::CashOutManager::CashOutBool) return;
    if (LevelIndex == 1 && c == 0) openReceive("PayPal", "FreePP");
    if (LevelIndex == 1 && c == 1) openReceive("Amazon", "FreeAM");
    if (LevelIndex == 3 && c == 0) openReceive("PayPal", "LevelPP3");
    if (LevelIndex == 3 && c == 2) openReceive("Amazon", "LevelAM3");
    if (LevelIndex == 4 && c == 1) openReceive("PayPal", "LevelPP4");
}

void RewardScrppt::CreatePpReward(Brixel_Cell& tile) {
    if (!cashOutMode2() || LevelIndex != 1) return;
    if (ClickCount == 2) chip("PayPal", "FixPP1", tile);
    if (ClickCount == 3) chip("Amazon", "FixAM1", tile);
}

void RewardScrppt::CreatePpReward2(Brixel_Cell& tile) {
    if (!cashOutMode2() || LevelIndex != 2) return;
    if (ClickCount == 0 || ClickCount == 2 || ClickCount == 3) chip("PayPal", "FixPP2", tile);
    if (ClickCount == 1 || ClickCount == 4) chip("Amazon", "FixAM2", tile);
}

void RewardScrppt::CreatePpReward3(Brixel_Cell& tile) {
    if (!cashOutMode2() || LevelIndex != 3) return;
    if (ClickCount == 1) chip("Amazon", "FixAM3", tile);
    if (ClickCount == 3) chip("PayPal", "FixPP3", tile);
}

void RewardScrppt::CreatePpReward6(Brixel_Cell& tile) {
    if (cashOutMode2() && LevelIndex > 5 && count > 10) chip("PayPal", "FixManyPP", tile);
}

void RewardScrppt::CreatePPorDiamod(int n) {
    if (!cashOutMode2() || LevelIndex <= 5) return;
    if (n >= 5 && n <= 7) openReceive("PayPal", "MergePP");
    else if (n >= 8 && n <= 10) openReceive("Amazon", "MergeAM");
}

void RewardScrppt::CustomsClearanceReward() {
    if (!Voltrel::CashOut::CashOutManager::CashOutBool) return;
    switch (LevelIndex) {
        case 1: return openReceive("BTC", "FreeBT");
        case 2: return openReceive("Amazon", "PassAM2");
        case 3: return openReceive("PayPal", "PassPP3");
        case 4: return openReceive("Amazon", "PassAM4");
        case 5: return openReceive("PayPal", "PassPP5");
        default: return openReceive("PayPal", "PassPP");
    }
}

void RewardScrppt::onStart() {
    LevelIndex = engine().prefs().getInt("index") + 1;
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
