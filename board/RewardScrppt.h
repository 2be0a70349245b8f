// The board's reward component: coins on tiles, the per-move receive pop-ups, the cash chips of popped tiles,
// the merge and level-completion rewards, and the gift boxes.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/GiftReward.h"
#include "board/Brixel_Cell.h"
#include "board/TileField.h"
#include "board/model/RewardSchedule.h"
#include "engine/scene/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

class RewardScrppt : public engine::Component {
public:
    // Closes every gift box again; set while a reward component is alive.
    static inline std::function<void()> clear_Btndata;

    engine::Ref<engine::SceneObject> GiftView;  // each child is a gift box
    std::array<std::string, 2> GiftSprite;      // closed, opened

    // Rolls every box's content and shows the boxes already opened.
    void InitGift();
    // A box opened before (its stored state k > 0) shows its child k - 1, looks open and takes no more taps.
    void InitGift_btn(engine::SceneObject& box);
    void Clear_btnData();
    GiftReward::GiftType Probability();

    std::array<engine::Template, 2> Rewards;   // coins: [0] tagged "PP", [1] tagged "Diamond"
    engine::Ref<engine::SceneObject> TheWallet;  // where coins are made before they fly to a tile
    std::vector<engine::Ref<engine::SceneObject>> CurrReward;  // coins on the board

    int ClickCount = 0;  // moves completed on levels 1 to 4
    int LevelIndex = 1;  // "index" + 1
    int AClick = 0;      // taps resolved on level 5
    int count = 0;       // size of the group being popped

    // The board whose tiles carry the coins, with its hint group; told by the board as it is created.
    void watchBoard(engine::Component& board, const board::TileField& tiles,
                    const std::vector<engine::Ref<Brixel_Cell>>& hintGroup);

    // A coin on a tile popped in a small group (or by the hammer) opens its reward.
    void CreateReward(Brixel_Cell& tile);
    // After a tap from level 6 on and after a collected coin: new coins while at most one is left.
    void updateReward();
    // Coins still on the board.
    int CoinCount() const;

    // At the end of every move in mode 2: the tutorial levels' receive pop-ups.
    void SelectReward();
    // For every popped tile: the tutorial levels' chips and the chips of groups above ten tiles.
    void CreatePpReward(Brixel_Cell& tile);
    void CreatePpReward2(Brixel_Cell& tile);
    void CreatePpReward3(Brixel_Cell& tile);
    void CreatePpReward5(Brixel_Cell& tile);
    void CreatePpReward6(Brixel_Cell& tile);
    // When the praise banner of a group of n tiles has risen.
    void CreatePPorDiamod(int n);
    // At the victory.
    void CustomsClearanceReward();

protected:
    void onStart() override;
    void onDestroy() override;

private:
    bool cashOutMode2() const;
    void openReceive(const board::RewardCall& call);
    void chip(const board::RewardCall& call, Brixel_Cell& tile);
    void tutorialChip(int levelIndex, Brixel_Cell& tile);
    void placeStartCoins();
    void PlayAnim();
    void forgetCoin(Brixel_Cell& tile);

    // The watched board's parts, read only while the board lives.
    engine::Ref<engine::Component> _board;
    const board::TileField* _tiles = nullptr;
    const std::vector<engine::Ref<Brixel_Cell>>* _hintGroup = nullptr;
};
