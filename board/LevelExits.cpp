// Leaving a level: the progress keys of the mode are written before the scene load is requested.
#include "board/LevelExits.h"

#include "ads/CAd.h"
#include "board/BoardKeys.h"
#include "board/GameMode.h"
#include "board/SceneIndex.h"
#include "board/progress/LevelWins.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "services/ui/TipsView.h"

namespace board {

namespace {

// A level won in either mode counts for the award marquee's level task.
void countLevelPassed() {
    // Sent by next for a level passed in mode 2 or won in mode 1, but not for one skipped by
    // video.
    const Voltrel::MessageEntity levelPassed{std::nullopt, {std::any(0)}};
    Voltrel::MessageCenter::DispatchMessage(Voltrel::CashOutInfo::CashOutAwardMarqueeAddTarget, &levelPassed);
}

}  // namespace

// Fixes the values that restart returns to in mode 2. After an app quit the stored score is a
// mid-level one, so the score saved by next at the level's start is used: begun at 4000 and quit
// at 5200, it restarts from 4000. The flag is cleared so that the next load takes the ordinary
// branch.
void LevelExits::captureStart() {
    auto& prefs = _owner.engine().prefs();
    if (prefs.getInt(BoardKeys::IsExit1) == 1) {
        StartScore = prefs.getInt(BoardKeys::ResetScore);
        StarScoreSlidervalue = 0;
        prefs.setInt(BoardKeys::IsExit1, 0);
    } else {
        StartScore = prefs.getInt(BoardKeys::Score);
        StarScoreSlidervalue = prefs.getFloat(BoardKeys::ScoreSlidervalue);
    }
}

// Gives 0 while no source is set, and the exits would then store that 0 as the score.
int LevelExits::boardScore() const { return scoreSource ? scoreSource() : 0; }

// Raises the flag that next, skipWithVideo, restart and toMenu test, so a second tap can't advance
// the level again while the load is pending.
void LevelExits::leave(int scene) {
    _leaving = true;
    _owner.engine().loadScene(scene);
}

// Expects the level key to be raised already, since it chooses the scene from it.
void LevelExits::leaveMode1Level() {
    auto& prefs = _owner.engine().prefs();
    const GameMode mode1 = GameMode::of(false);
    prefs.deleteKey(mode1.wonKey);
    // A raised level of 98 still loads the game scene; 99 marks the mode as finished and goes to
    // the menu.
    if (prefs.getInt(mode1.levelKey) > 98) {
        prefs.setInt(BoardKeys::Model1Final, 1);
        leave(kMainMenuScene);
    } else {
        leave(kGameScene);
    }
    _wallet.addKey();
}

void LevelExits::next() {
    if (_leaving) return;
    auto& prefs = _owner.engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    if (mode.mode2) {
        const int a = prefs.getInt(mode.levelKey) + 1;
        prefs.setInt(mode.levelKey, a);
        LevelWins::Count(prefs, true);
        // The target grows by the level being entered: going from 4 to 5 adds 2000, from 5 to 6
        // adds 2100.
        prefs.setInt(mode.targetKey, prefs.getInt(mode.targetKey) + (a > 5 ? 2100 : 2000));
        prefs.setInt(mode.scoreKey, boardScore());
        prefs.setFloat(mode.sliderKey, 0);
        // Kept apart from the running score so that captureStart can find the level's starting
        // score after an app quit.
        prefs.setInt(BoardKeys::ResetScore, boardScore());
        // Were the mark left, the next level would count as won and appQuitting would raise the
        // level once more.
        prefs.deleteKey(mode.wonKey);
        leave(kGameScene);
        _wallet.addKey();
        countLevelPassed();
        return;
    }
    // A won mode 1 level moves on at once with a fresh target and score; an unwon one has to be
    // skipped with a video below.
    if (prefs.getInt(mode.wonKey) == 1) {
        const int a = prefs.getInt(mode.levelKey) + 1;
        prefs.setInt(mode.levelKey, a);
        LevelWins::Count(prefs, false);
        prefs.setInt(mode.targetKey, 100);
        prefs.setInt(mode.scoreKey, 0);
        prefs.setFloat(mode.sliderKey, 0);
        countLevelPassed();
        leaveMode1Level();
        return;
    }
    const engine::Ref<engine::Component> owner(&_owner);
    Voltrel::Ad::CAd::Ad().ShowRewardAd(
        "LossPanel", "Skip_btn",
        [this, owner, mode] {
            // The video ends some time after the tap, so both the owner and the leaving flag are
            // checked again; another exit may have been taken meanwhile.
            if (!owner || _leaving) return;
            auto& store = _owner.engine().prefs();
            const int a = store.getInt(mode.levelKey) + 1;
            store.setInt(mode.levelKey, a);
            // Unlike a won level, a skipped one carries its score over and adds to the old target:
            // 2000 up to level 5, 1500 from level 6.
            store.setInt(mode.targetKey, store.getInt(mode.targetKey) + (a > 5 ? 1500 : 2000));
            store.setInt(mode.scoreKey, boardScore());
            store.setFloat(mode.sliderKey, 0);
            leaveMode1Level();
        },
        [] { ToolUtil::TipsView::OpenTipsView("Skip ads, lose rewards."); },
        [] { ToolUtil::TipsView::OpenTipsView("Ad is not ready yet, please try again later."); });
}

// Always works on mode 1's keys, whichever mode is current, and starts the next level with target
// 100 and score 0. A skipped or failed video changes nothing.
void LevelExits::skipWithVideo() {
    if (_leaving) return;
    const engine::Ref<engine::Component> owner(&_owner);
    Voltrel::Ad::CAd::Ad().ShowRewardAd(
        "1", "Scene1",
        [this, owner] {
            if (!owner || _leaving) return;
            auto& store = _owner.engine().prefs();
            const GameMode mode1 = GameMode::of(false);
            store.setInt(mode1.levelKey, store.getInt(mode1.levelKey) + 1);
            store.setInt(mode1.targetKey, 100);
            store.setInt(mode1.scoreKey, 0);
            store.setFloat(mode1.sliderKey, 0);
            leaveMode1Level();
        },
        {}, {});
}

void LevelExits::restart() {
    if (_leaving) return;
    auto& prefs = _owner.engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    prefs.setInt(mode.levelKey, prefs.getInt(mode.levelKey));
    // Mode 2 carries its score across levels, so it returns to the captured start; mode 1 begins
    // each restart at 0.
    prefs.setInt(mode.scoreKey, mode.mode2 ? StartScore : 0);
    prefs.setInt(mode.exitKey, 0);
    prefs.setFloat(mode.sliderKey, mode.mode2 ? StarScoreSlidervalue : 0);
    prefs.deleteKey(mode.wonKey);
    leave(kGameScene);
}

// Stores the exit flag and running score before leaving; the level and target keys stay as they
// are.
void LevelExits::toMenu() {
    if (_leaving) return;
    auto& prefs = _owner.engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    prefs.setInt(mode.exitKey, 1);
    prefs.setInt(mode.scoreKey, boardScore());
    if (prefs.getInt(BoardKeys::Noviclevel) <= 5) prefs.setInt(BoardKeys::Noviclevel, prefs.getInt(BoardKeys::Noviclevel) - 1);
    leave(kMainMenuScene);
}

void LevelExits::quit() {
    auto& prefs = _owner.engine().prefs();
    prefs.setInt(BoardKeys::IsExit, 1);
    prefs.setInt(BoardKeys::Score, boardScore());
    _owner.engine().requestQuit();
}

// Saves the state without testing the leaving flag, as the app can close at any moment.
void LevelExits::appQuitting() {
    auto& prefs = _owner.engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    prefs.setInt(mode.exitKey, 1);
    if (mode.mode2) {
        prefs.setInt(BoardKeys::IsExit1, 1);
        prefs.setInt(mode.scoreKey, boardScore());
        // The bar is written only if the source yields a value; otherwise the stored one stands.
        if (const std::optional<float> bar = barSource ? barSource() : std::nullopt) prefs.setFloat(mode.sliderKey, *bar);
    }
    if (prefs.getInt(mode.wonKey) == 1) {
        // A level won but not yet left counts as passed.
        prefs.deleteKey(mode.wonKey);
        // Must come after the exit flag is set above, as it takes that 1 back: with the level
        // raised, the saved exit no longer applies.
        prefs.setInt(mode.exitKey, 0);
        prefs.setInt(mode.levelKey, prefs.getInt(mode.levelKey) + 1);
    }
}

}  // namespace board
