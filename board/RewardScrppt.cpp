// On-board rewards by level and move, coins on tiles, and the gift boxes (what each holds this scene load, their
// opened state kept under the box's object name).
#include "board/RewardScrppt.h"

#include <algorithm>

#include "board/CreateStar.h"
#include "board/GroupLabels.h"
#include "board/model/GameMode.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "cashout/CashOutSmallView.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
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

void RewardScrppt::CreatePpReward5(Brixel_Cell& tile) {
    if (!cashOutMode2() || LevelIndex != 5 || !CreateStar::instance) return;
    const auto& largest = CreateStar::instance->MaxPreStarArea;
    if (std::find(largest.begin(), largest.end(), engine::Ref<Brixel_Cell>(&tile)) == largest.end()) return;
    if (AClick == 0) chip("PayPal", "FixPP5", tile);
    if (AClick == 1) chip("Amazon", "FixAM5", tile);
}

void RewardScrppt::CreatePpReward6(Brixel_Cell& tile) {
    if (!cashOutMode2() || LevelIndex <= 5 || count <= 10) return;
    chip("PayPal", "FixManyPP", tile);
    forgetCoin(tile);
}

int RewardScrppt::CoinCount() const {
    int live = 0;
    for (const auto& coin : CurrReward) live += coin && !coin->destroyPending() ? 1 : 0;
    return live;
}

void RewardScrppt::forgetCoin(Brixel_Cell& tile) {
    engine::SceneObject* coin = board::GroupLabels::rewardChild(tile);
    std::erase_if(CurrReward, [coin](const engine::Ref<engine::SceneObject>& held) { return !held || held.get() == coin; });
}

void RewardScrppt::CreateReward(Brixel_Cell& tile) {
    engine::SceneObject* coin = board::GroupLabels::rewardChild(tile);
    if (LevelIndex < 6 || !coin) return;
    const bool paypal = coin->tag() == "PP";
    if (!paypal && coin->tag() != "Diamond") return;  // a marker pays nothing itself
    forgetCoin(tile);
    Voltrel::CashOut::CashOutInstance::Instance().OpenRecvieView(
        paypal ? "PayPal" : "Amazon", paypal ? "LevelPP" : "LevelAM", [self = engine::Ref<RewardScrppt>(this)] {
            if (self) self->updateReward();
        });
}

void RewardScrppt::updateReward() {
    if (!board::GameMode::current(engine().prefs()).mode2 || !CreateStar::instance || CoinCount() > 1) return;
    for (int n = 0; n < 2; ++n)
        invoke(0.1 * n, [this] {
            if (Voltrel::CashOut::CashOutManager::CashOutBool) PlayAnim();
        });
}

void RewardScrppt::PlayAnim() {
    if (!TheWallet || !CreateStar::instance) return;
    for (const auto& tile : CreateStar::instance->StarList) {
        if (!tile || board::GroupLabels::rewardChild(*tile)) continue;
        engine::SceneObject& coin = engine().instantiate(Rewards[static_cast<size_t>(engine().random().range(0, 2))], *TheWallet);
        coin.setParent(tile->object(), true);
        engine::moveWorld(coin, tile->object().worldPosition(), 0.5).boundTo(coin).whenDone([ref = engine::Ref<engine::SceneObject>(&coin)] {
            if (ref) ref->setLocalPosition({0, 0, 0});
        });
        CurrReward.emplace_back(&coin);
        return;
    }
}

void RewardScrppt::placeStartCoins() {
    if (!cashOutMode2() || LevelIndex <= 5 || !TheWallet || !CreateStar::instance) return;
    std::vector<engine::Ref<Brixel_Cell>> free;
    for (const auto& tile : CreateStar::instance->StarList)
        if (tile && !board::GroupLabels::rewardChild(*tile)) free.push_back(tile);
    // Picking only among free tiles: a resumed board with few tiles gets fewer coins instead of a endless loop.
    for (size_t n = 0; n < 3 && !free.empty(); ++n) {
        const size_t pick = static_cast<size_t>(engine().random().range(0, static_cast<int>(free.size())));
        Brixel_Cell& tile = *free[pick];
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
        engine::SceneObject& coin = engine().instantiate(Rewards[n == 1 ? 1 : 0], *TheWallet);
        coin.setParent(tile.object(), false);
        coin.setLocalPosition({0, 0, 0});
        CurrReward.emplace_back(&coin);
    }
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
    placeStartCoins();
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
