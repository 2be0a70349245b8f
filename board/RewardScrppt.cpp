// On-board rewards by level and move, coins on tiles, and the gift boxes (what each holds this scene load, their
// opened state kept under the box's object name).
#include "board/RewardScrppt.h"

#include <algorithm>

#include "board/BoardKeys.h"
#include "board/GroupLabels.h"
#include "board/GameMode.h"
#include "board/model/RewardSchedule.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "cashout/CashOutSmallView.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using board::BoardKeys;

namespace {

// Decides when a level pays rewards, places coins on tiles and sets up the gift boxes.
// RewardSchedule says what to pay; this code checks mode, level and CashOutBool, then opens the
// receive view or sends a chip from the tile. onStart sets LevelIndex, on which most rules depend.
// watchBoard has to be called before that for start coins to appear, since placing them reads the
// board's tiles. CurrReward lists the coins on the board, and its live count decides whether more
// are added.
constexpr double kGiftSetUpDelay = 1.0;

void lookOpened(engine::SceneObject& box, const std::string& sprite, bool opened) {
    if (auto* image = box.component<engine::Image>()) image->setSprite(sprite);
    if (auto* button = box.component<engine::Button>()) button->setInteractable(!opened);
}

}  // namespace

bool RewardScrppt::cashOutMode2() const {
    return Voltrel::CashOut::CashOutManager::CashOutBool && board::GameMode::current(engine().prefs()).mode2;
}

void RewardScrppt::openReceive(const board::RewardCall& call) {
    Voltrel::CashOut::CashOutInstance::Instance().OpenRecvieView(std::string(call.currency), std::string(call.eventName));
}

void RewardScrppt::chip(const board::RewardCall& call, Brixel_Cell& tile) {
    if (auto* chips = Voltrel::CashOut::CashOutSmallView::instance.get())
        chips->CreateCashOutSmall(std::string(call.currency), std::string(call.eventName), tile.object().worldPosition(),
                                  nullptr, true);
}

void RewardScrppt::SelectReward() {
    if (!board::GameMode::current(engine().prefs()).mode2 || LevelIndex > board::RewardSchedule::kLastTutorialMoveLevel)
        return;
    // The move is counted even while cash-out is off. The schedule gets the count before this
    // move: with ClickCount at 2 it is asked about 2, and the count becomes 3.
    const int c = ClickCount++;
    if (!Voltrel::CashOut::CashOutManager::CashOutBool) return;
    if (auto call = board::RewardSchedule::afterMove(LevelIndex, c)) openReceive(*call);
}

void RewardScrppt::tutorialChip(int levelIndex, Brixel_Cell& tile) {
    // A pop asks the rules for levels 1, 2 and 3 in turn, and this test lets through only the one
    // matching the current level.
    if (!cashOutMode2() || LevelIndex != levelIndex) return;
    if (auto call = board::RewardSchedule::tutorialChip(LevelIndex, ClickCount)) chip(*call, tile);
}

void RewardScrppt::watchBoard(engine::Component& board, const board::TileField& tiles,
                              const std::vector<engine::Ref<Brixel_Cell>>& hintGroup) {
    // The tiles and the hint group are kept by address, so later reads see their current contents.
    // Users test only _board before following the other two, so all three must be set together and
    // both objects must outlive their use here.
    _board = &board;
    _tiles = &tiles;
    _hintGroup = &hintGroup;
}

void RewardScrppt::CreatePpReward(Brixel_Cell& tile) { tutorialChip(1, tile); }
void RewardScrppt::CreatePpReward2(Brixel_Cell& tile) { tutorialChip(2, tile); }
void RewardScrppt::CreatePpReward3(Brixel_Cell& tile) { tutorialChip(3, tile); }

void RewardScrppt::CreatePpReward5(Brixel_Cell& tile) {
    if (!cashOutMode2() || LevelIndex != board::RewardSchedule::kLevelOfLargestGroupChips || !_board)
        return;
    const auto& largest = *_hintGroup;
    // Only a tile that belongs to the hint group can give this chip.
    if (std::find(largest.begin(), largest.end(), engine::Ref<Brixel_Cell>(&tile)) == largest.end()) return;
    if (auto call = board::RewardSchedule::largestGroupChip(AClick)) chip(*call, tile);
}

void RewardScrppt::CreatePpReward6(Brixel_Cell& tile) {
    if (!cashOutMode2() || LevelIndex < board::RewardSchedule::kFirstLevelWithCoins ||
        count <= board::RewardSchedule::kMostTilesForChips)
        return;
    chip(board::RewardSchedule::manyTilesChip(), tile);
    // CreateReward also drops the coin, but it is asked only for groups up to
    // kMostTilesToCollectACoin, so larger groups rely on this call.
    forgetCoin(tile);
}

int RewardScrppt::CoinCount() const {
    int live = 0;
    // A coin already marked for destruction is still referenced but no longer counts: three held
    // with one pending gives 2.
    for (const auto& coin : CurrReward) live += coin && !coin->destroyPending() ? 1 : 0;
    return live;
}

void RewardScrppt::forgetCoin(Brixel_Cell& tile) {
    engine::SceneObject* coin = board::GroupLabels::rewardChild(tile);
    // Empty entries are swept out as well. For a tile without a coin the pointer is null, so
    // nothing but those entries goes.
    std::erase_if(CurrReward, [coin](const engine::Ref<engine::SceneObject>& held) { return !held || held.get() == coin; });
}

void RewardScrppt::CreateReward(Brixel_Cell& tile) {
    engine::SceneObject* coin = board::GroupLabels::rewardChild(tile);
    if (LevelIndex < board::RewardSchedule::kFirstLevelWithCoins || !coin) return;
    const bool paypal = coin->tag() == "PP";
    if (!paypal && coin->tag() != "Diamond") return;  // a marker pays nothing itself
    // Dropped before the view opens, so the refill in the callback does not count the coin just
    // collected.
    forgetCoin(tile);
    const board::RewardCall call = board::RewardSchedule::coin(paypal);
    Voltrel::CashOut::CashOutInstance::Instance().OpenRecvieView(
        std::string(call.currency), std::string(call.eventName), [self = engine::Ref<RewardScrppt>(this)] {
            if (self) self->updateReward();
        });
}

void RewardScrppt::updateReward() {
    // Two or more live coins block a refill; otherwise two are requested, so one live coin can
    // become three. The count is taken here and not again when the delayed calls run.
    if (!board::GameMode::current(engine().prefs()).mode2 || !_board || CoinCount() > 1) return;
    for (int n = 0; n < 2; ++n)
        invoke(0.1 * n, [this] {
            if (Voltrel::CashOut::CashOutManager::CashOutBool) PlayAnim();
        });
}

void RewardScrppt::PlayAnim() {
    if (!TheWallet || !_board) return;
    for (const auto& tile : _tiles->StarList) {
        // Takes the first tile in list order that carries nothing; each call adds one coin at
        // most, and none when every tile is occupied.
        if (!tile || board::GroupLabels::rewardChild(*tile)) continue;
        engine::SceneObject& coin = engine().instantiate(Rewards[static_cast<size_t>(engine().random().range(0, 2))], *TheWallet);
        // Attached before the flight starts, so the second call, 0.1 seconds later, finds this
        // tile taken although the coin is still on its way for 0.5 seconds.
        coin.setParent(tile->object(), true);
        engine::moveWorld(coin, tile->object().worldPosition(), 0.5).boundTo(coin).whenDone([ref = engine::Ref<engine::SceneObject>(&coin)] {
            // The flight aims at where the tile was when it began; this puts the coin exactly on
            // the tile even if it has moved since.
            if (ref) ref->setLocalPosition({0, 0, 0});
        });
        CurrReward.emplace_back(&coin);
        return;
    }
}

void RewardScrppt::placeStartCoins() {
    if (!cashOutMode2() || LevelIndex < board::RewardSchedule::kFirstLevelWithCoins || !TheWallet || !_board)
        return;
    std::vector<engine::Ref<Brixel_Cell>> free;
    for (const auto& tile : _tiles->StarList)
        if (tile && !board::GroupLabels::rewardChild(*tile)) free.push_back(tile);
    // Picking only among free tiles: a resumed board with few tiles gets fewer coins instead of a endless loop.
    for (int n = 0; n < board::RewardSchedule::kStartCoins && !free.empty(); ++n) {
        const size_t pick = static_cast<size_t>(engine().random().range(0, static_cast<int>(free.size())));
        Brixel_Cell& tile = *free[pick];
        // Removing the tile from the candidates keeps it from getting a second coin.
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
        // The second coin comes from Rewards[1], the first and any after the second from
        // Rewards[0].
        engine::SceneObject& coin = engine().instantiate(Rewards[n == 1 ? 1 : 0], *TheWallet);
        coin.setParent(tile.object(), false);
        coin.setLocalPosition({0, 0, 0});
        CurrReward.emplace_back(&coin);
    }
}

void RewardScrppt::CreatePPorDiamod(int n) {
    if (!cashOutMode2() || LevelIndex < board::RewardSchedule::kFirstLevelWithCoins) return;
    if (auto call = board::RewardSchedule::merge(n)) openReceive(*call);
}

void RewardScrppt::CustomsClearanceReward() {
    // Only the cash-out switch is checked here, not the mode, so the caller decides when a victory
    // pays.
    if (!Voltrel::CashOut::CashOutManager::CashOutBool) return;
    openReceive(board::RewardSchedule::victory(LevelIndex));
}

void RewardScrppt::onStart() {
    // The stored Index counts from 0, so Index 4 plays as level 5. This must be set before
    // placeStartCoins, which tests it.
    LevelIndex = engine().prefs().getInt(BoardKeys::Index) + 1;
    placeStartCoins();
    clear_Btndata = [self = engine::Ref<RewardScrppt>(this)] {
        if (self) self->Clear_btnData();
    };
    invoke(kGiftSetUpDelay, [this] { InitGift(); });
}

void RewardScrppt::onDestroy() { clear_Btndata = nullptr; }

GiftReward::GiftType RewardScrppt::Probability() {
    // The upper bound is exclusive, as the tile pick in placeStartCoins also needs, so r runs from
    // 0 to 8: 0 to 3 gives PP, 4 and 5 Diamond, 6 to 8 Gold, or 4, 2 and 3 chances in 9. With
    // cash-out off the result is Gold whatever was drawn.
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
    // The stored number is the position of the revealed child plus one: 2 shows child 1, while 0
    // means unopened. Since the object name is the key, boxes sharing a name would share their
    // state.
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
        // With the key gone, the next scene load finds the box unopened. The gift type is not
        // drawn again here; that happens only in InitGift.
        engine().prefs().deleteKey(box->name());
    }
}
