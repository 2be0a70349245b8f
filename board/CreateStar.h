// The board controller of the game scene: builds the board, resolves taps, moves tiles and ends levels, with
// its parts: the tiles, the score, the pops, the boosters' work on the board and the level end.
#pragma once

#include <array>
#include <vector>

#include "board/BoardBoosters.h"
#include "board/Brixel_Cell.h"
#include "board/HintPulse.h"
#include "board/LevelEnd.h"
#include "board/PopSequence.h"
#include "board/ScoreKeeper.h"
#include "board/TileField.h"
#include "board/model/BoardPlan.h"
#include "board/model/StarColor.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/messaging/MessageEntity.h"
#include "services/storage/LocalDataModel.h"

class PanelButtons;
class RewardScrppt;

class CreateStar : public engine::Component {
public:
    static inline engine::Ref<CreateStar> instance;

    StarState starState = StarState::Ready;
    board::TileField tiles{*this};                    // the tiles and their grids
    board::ScoreKeeper scoring{*this};                // score, bar, target stamp and the flying labels
    board::PopSequence pops{*this, tiles, scoring};   // the tapped group and its pops
    board::BoardBoosters boosters{*this, tiles};      // the hammer's, the swap's and the shuffle's work on the tiles
    board::LevelEnd levelEnd{*this, tiles, scoring};  // leftover clearing and the victory

    // Set by the scene layout.
    engine::Ref<engine::SceneObject> StarGroupTarget;
    engine::Ease ease = engine::Ease::InExpo;
    engine::Ref<engine::Text> LevelText, TargetText;
    engine::Ref<engine::SceneObject> Handle;
    engine::Ref<engine::Button> ReStart_btn;
    std::array<engine::Template, 2> Reward;  // markers: [0] "PP" on groups of 5-7, [1] on groups of 8-10
    std::vector<engine::Ref<Brixel_Cell>> MaxPreStarArea;  // the first largest group: the hint
    board::HintPulse hintPulse;                            // replaced at each refresh, so pulses never pile up
    int StartTargetScore = 2000;

    engine::Ref<Brixel_Cell> LaterDown;
    int LevelIndex = 1;
    bool IsClick = true;
    int count = 0;
    bool IsPlay = true;
    engine::Ref<RewardScrppt> rewardScrppt;

    void SetLevel(int index);
    void SaveData();
    void CreatePreStarRect(ToolUtil::LocalDataKey key);
    void CreateNoviceStarRect(int index, const char* path);
    void CreateStarRect();
    void Level5();
    void SetTargetScore(int index);
    void ShowHandle();
    // Refreshes the group labels and markers after a build, a move, a swap or a shuffle, then the hint pulse.
    void RewardGift();
    void ShowMaxStarArea();
    void PlayShakeAnimation();

    void DestorySingleStar(Brixel_Cell& tile);
    engine::Routine ClearStar(engine::Ref<Brixel_Cell> tile, engine::Ref<engine::SceneObject> hammer);
    void ExchangeStar(Brixel_Cell& tile);
    void ExchangePos();
    static void ChangeInfo(Brixel_Cell& a, Brixel_Cell& b);
    void ClearBox();
    void ChangeAllStarList();

    engine::Routine Star_Click(engine::Ref<Brixel_Cell> tile);
    bool CheckRemainStar();
    // One flying score label of a popped tile (see ScoreKeeper).
    void CreateScoreText(engine::Vec3 worldPosition);
    void AddScore(int credit);
    engine::Routine StarMove();
    engine::Routine OpenReady();
    engine::Routine ClearStar(int level);
    engine::Routine ShowVictoryPanel();

    static engine::SceneObject* FindChild(engine::SceneObject& parent, std::string_view name);

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    // A tap with no booster in hand is resolved by Star_Click; with the hammer or the swap in hand it chooses a tile.
    void tileTapped(Brixel_Cell& tile);
    // Takes the HUD's booster presses and gives it the score it stores on leaving.
    void listenToHud(PanelButtons& hud);
    void buildPlanned(const board::BoardPlan& plan);
    void shakeLoneTile(Brixel_Cell& tile);
    // Starts each tile's move of `distances` (by tile list position) along `axis`, and picks the one to await.
    void startMoves(engine::Axis axis, const std::vector<int>& distances);
    void chooseLaterDown(engine::Axis axis);
    bool awaitingMove(engine::Axis axis) const;
    // After a move: the leftover clearing or the loss panel when no group is left, the victory on an empty board.
    void endTest();
    void hideTutorialHand();
    // "Target  " in the current language, followed by the level's target; again on every language change.
    void showTarget();
    void OnLanguageChanged(const Voltrel::MessageEntity* entity);

    int _shownTarget = 0;
    bool _restoredBoard = false;  // the board came back from storage as it was saved
    engine::Logger _log{"CreateStar"};
};
