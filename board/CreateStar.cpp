// Board controller: scene-entry build, the tap routine, falls and slides, and the end of a move or level.
#include "board/CreateStar.h"

#include "ads/CAd.h"
#include "board/BoardEntry.h"
#include "board/BoardKeys.h"
#include "board/ComboScript.h"
#include "board/GameMode.h"
#include "board/GroupLabels.h"
#include "board/NoviceScript.h"
#include "board/PanelBox.h"
#include "board/PanelButtons.h"
#include "board/PopRewards.h"
#include "board/RewardScrppt.h"
#include "board/model/Gravity.h"
#include "board/model/GroupSearch.h"
#include "board/model/LevelFile.h"
#include "cashout/CashOutManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "services/audio/MusicUtil.h"
#include "services/localization/LanguageManager.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "services/storage/LocalDataModel.h"

using board::BoardKeys;
using board::GameMode;
using board::show;
using ToolUtil::LocalDataKey;
using ToolUtil::LocalDataModel;

void CreateStar::onCreate() {
    auto& prefs = engine().prefs();
    LevelIndex = prefs.getInt(BoardKeys::Index) + 1;
    instance = this;
    tiles.onTap = [this](Brixel_Cell& tile) { tileTapped(tile); };
    if (PanelButtons* hud = PanelButtons::instance.get()) listenToHud(*hud);
    if (auto* rewards = object().component<RewardScrppt>()) rewards->watchBoard(*this, tiles, MaxPreStarArea);
    starState = StarState::Ready;
    const GameMode mode = GameMode::current(prefs);
    const int index = prefs.getInt(mode.levelKey);
    SetLevel(index);
    if (mode.mode2 && index <= 4 && ReStart_btn) ReStart_btn->setInteractable(false);

    const board::BoardPlan plan = board::BoardEntry::choose(prefs);
    if (plan.askReview && Voltrel::CashOut::CashOutManager::CashOutBool) Voltrel::Ad::CAd::instance().AskForReviewNow();
    else if (plan.askReview) Voltrel::Ad::CAd::instance().AskForReviewNowDeful();
    if (plan.label && LevelText) LevelText->setText(std::to_string(*plan.label));
    buildPlanned(plan);
    // Only a restored board can be a level already won; any other board starts the level afresh.
    if (!_restoredBoard) prefs.deleteKey(mode.wonKey);

    scoring.Score = prefs.getInt(_restoredBoard && prefs.hasKey(mode.boardScoreKey) ? mode.boardScoreKey : mode.scoreKey);
    scoring.refresh();
    if (scoring.ScoreSlider) scoring.ScoreSlider->setValue(prefs.getFloat(mode.sliderKey));
    if (prefs.getInt(BoardKeys::Noviclevel) <= 5 && prefs.getInt(BoardKeys::Scene2IsExit) == 1) {
        scoring.Score = prefs.getInt(BoardKeys::ResetScore);
        prefs.setInt(BoardKeys::Score, scoring.Score);
        scoring.refresh();
        if (scoring.ScoreSlider) scoring.ScoreSlider->setValue(0);
    }
    SaveData();
    SetTargetScore(index);
    RewardGift();
    if (GameMode::current(prefs).mode2 && prefs.getInt(BoardKeys::Score) > prefs.getInt(BoardKeys::TargetScore)) {
        scoring.stampTargetReached();
        if (scoring.ScoreSlider) scoring.ScoreSlider->setValue(scoring.TargetScore);
        scoring.OnePlay = false;
    }
    scoring.TargetScore = static_cast<float>(prefs.getInt(BoardKeys::TargetScore));
    if (scoring.ScoreSlider) {
        scoring.ScoreSlider->setMaxValue(scoring.TargetScore);
        scoring.ScoreSlider->setMinValue(static_cast<float>(prefs.getInt(BoardKeys::Score)));
    }
    Voltrel::MessageCenter::AddMsgListener(Voltrel::CashOutInfo::AmendInitLanguageTool,
                                           Voltrel::DelMessageDelivery(*this, &CreateStar::OnLanguageChanged));
}

void CreateStar::onStart() {
    if (tiles.StarGroup && StarGroupTarget)
        engine::moveWorld(*tiles.StarGroup, StarGroupTarget->worldPosition(), 1.5).withEase(ease);
    invoke(0.8, [this] { ShowHandle(); });
    if (NoviceScript* novice = NoviceScript::Instances.get()) novice->StarList = tiles.StarList;
    rewardScrppt = object().component<RewardScrppt>();
    // A board saved with no group left (a level ended, or left on its end panel) ends again, not never.
    if (_restoredBoard) endTest();
}

void CreateStar::onDestroy() {
    Voltrel::MessageCenter::RemoveMsgListener(Voltrel::CashOutInfo::AmendInitLanguageTool,
                                              Voltrel::DelMessageDelivery(*this, &CreateStar::OnLanguageChanged));
    if (instance.get() == this) instance.reset();
}

void CreateStar::listenToHud(PanelButtons& hud) {
    const engine::Ref<CreateStar> self(this);
    hud.boosterTaken.add([self](PanelButtons::Booster booster) {
        if (self) self->boosters.OnclickButtonName = booster == PanelButtons::Hammer ? "DestroyStarButton" : "ExchangeStarButton";
    });
    hud.shuffleUsed.add([self] {
        if (self) self->ChangeAllStarList();
    });
    hud.choiceCancelled.add([self] {
        if (!self) return;
        self->boosters.OnclickButtonName = "BlackPanelButton";
        self->ClearBox();
        self->boosters.ExchangeStarList.clear();
    });
    hud.exits.scoreSource = [self] { return self ? self->scoring.Score : 0; };
    hud.exits.barSource = [self]() -> std::optional<float> {
        if (self && self->scoring.ScoreSlider) return self->scoring.ScoreSlider->value();
        return std::nullopt;
    };
}

void CreateStar::tileTapped(Brixel_Cell& tile) {
    if (boosters.OnclickButtonName == "DestroyStarButton") DestorySingleStar(tile);
    else if (boosters.OnclickButtonName == "ExchangeStarButton") ExchangeStar(tile);
    else startRoutine(Star_Click(engine::Ref<Brixel_Cell>(&tile)));
}

void CreateStar::OnLanguageChanged(const Voltrel::MessageEntity*) { showTarget(); }

void CreateStar::showTarget() {
    if (TargetText) TargetText->setText(ToolUtil::LanguageMgr::GetValueToKey("Target  ") + std::to_string(_shownTarget));
}

void CreateStar::buildPlanned(const board::BoardPlan& plan) {
    using Source = board::BoardPlan::Source;
    switch (plan.source) {
        case Source::File: CreateNoviceStarRect(plan.fileIndex, board::LevelFile::kPath); break;
        case Source::Scrambled: Level5(); break;
        case Source::Random: CreateStarRect(); break;
        case Source::Saved: CreatePreStarRect(LocalDataKey::Map); break;
        case Source::None: break;
    }
}

void CreateStar::SetLevel(int index) {
    if (LevelText) LevelText->setText(std::to_string(index + 1));
}

void CreateStar::SaveData() {
    auto& prefs = engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    LocalDataModel::SetLocalDataByKey(mode.slot, tiles.activeGrid().toRows(), prefs);
    boosters.saveFileHomes();
    // In the same frame's commit as the grid, so a resumed board and its score agree.
    prefs.setInt(mode.boardScoreKey, scoring.Score + scoring.inFlight());
}

void CreateStar::CreatePreStarRect(LocalDataKey key) {
    auto& prefs = engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    prefs.setInt(mode.exitKey, 0);
    const auto rows = LocalDataModel::GetLocalDataByKey<board::BoardGrid::Rows>(key, prefs);
    std::string why = "is absent";
    std::optional<board::BoardGrid> saved = rows ? board::BoardGrid::fromRows(*rows, true, why) : std::nullopt;
    if (!saved) {
        // A missing or damaged save must not end the game: play the level's own board instead.
        _log.line("saved board ", LocalDataModel::slotOf(key), " ", why, "; building the level's board instead");
        buildPlanned(board::BoardPlan::regular(prefs.getInt(mode.levelKey)));
        return;
    }
    tiles.Currmap = *saved;
    tiles.build(tiles.Currmap);
    boosters.restoreFileHomes();
    _restoredBoard = true;
}

void CreateStar::CreateNoviceStarRect(int index, const char* path) {
    const auto grid = tiles.fileBoard(index, path);
    if (!grid) {
        CreateStarRect();
        return;
    }
    tiles.StartMap = *grid;
    tiles.build(tiles.StartMap);
    boosters.recordFilePlaces();
}

void CreateStar::CreateStarRect() { tiles.buildRandom(); }

void CreateStar::Level5() {
    CreateNoviceStarRect(5, board::LevelFile::kPath);
    // The grid describes the tiles as shown; their file places stay in PrePos for the first shuffle.
    tiles.scramble();
}

void CreateStar::SetTargetScore(int) {
    auto& prefs = engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    int target = prefs.getInt(mode.targetKey);
    if (target == 0) {
        target = mode.mode2 ? StartTargetScore : 100;
        prefs.setInt(mode.targetKey, target);
    }
    _shownTarget = target;
    showTarget();
}

void CreateStar::ShowHandle() {
    auto& prefs = engine().prefs();
    if (prefs.getInt(BoardKeys::Index) == 0 && prefs.getInt(BoardKeys::FirstEnter1) == 0) {
        show(Handle, true);
        prefs.setInt(BoardKeys::FirstEnter1, 1);
    }
}

engine::SceneObject* CreateStar::FindChild(engine::SceneObject& parent, std::string_view name) {
    return board::findChild(parent, name);
}

engine::Routine CreateStar::Star_Click(engine::Ref<Brixel_Cell> tapped) {
    if (!IsClick || !tapped) co_return;
    IsClick = false;
    if (starState == StarState::Moving) {
        IsClick = true;
        co_return;
    }
    IsPlay = false;
    show(Handle, false);
    const engine::Vec3 from = tapped->object().worldPosition();
    pops.findGroup(*tapped);
    if (pops.ClickStarList.size() <= 1 && tapped->IsClickSingle) {
        IsClick = true;
        shakeLoneTile(*tapped);
        co_return;
    }
    if (PanelButtons* hud = PanelButtons::instance.get()) hud->boosters.OpenButton = false;

    const int n = static_cast<int>(pops.ClickStarList.size());
    if (n >= 2) {
        if (rewardScrppt) rewardScrppt->count = n;
        pops.nearestFirst(from);
        const std::vector<engine::Ref<Brixel_Cell>> group = pops.ClickStarList;
        for (const engine::Ref<Brixel_Cell>& tile : group)
            if (tile && pops.pop(*tile, n, rewardScrppt.get(), LevelIndex)) co_await engine::waitSeconds(board::PopSequence::kGap);
        if (ComboScript* combo = ComboScript::instances.get()) combo->CreateCombo(n, rewardScrppt.get());
        if (rewardScrppt) board::groupPopped(*rewardScrppt, LevelIndex);
    }
    scoring.afterPops();
    startRoutine(StarMove());
}

void CreateStar::shakeLoneTile(Brixel_Cell& tile) {
    tile.IsClickSingle = false;
    tile.tween.push_back(engine::shakeScale(tile.object(), 0.5, {0.5f, 10, 90, true}).whenDone([self = engine::Ref<Brixel_Cell>(&tile)] {
        if (self) self->IsClickSingle = true;
    }));
}

void CreateStar::CreateScoreText(engine::Vec3 worldPosition) { scoring.tapLabel(worldPosition); }

void CreateStar::AddScore(int credit) { scoring.credit(credit); }

bool CreateStar::CheckRemainStar() {
    pops.ClickStarList.clear();
    return board::checkRemainStar(board::TileField::spotsOf(tiles.StarList));
}

void CreateStar::chooseLaterDown(engine::Axis axis) {
    auto pending = [axis](const Brixel_Cell* tile) {
        return tile ? (axis == engine::Axis::Y ? tile->MoveDownCount : tile->MoveLeftCount) : 0;
    };
    for (const auto& tile : tiles.StarList)
        if (tile && pending(tile.get()) > pending(LaterDown.get())) LaterDown = tile;
}

void CreateStar::startMoves(engine::Axis axis, const std::vector<int>& distances) {
    for (std::size_t i = 0; i < tiles.StarList.size(); ++i) {
        Brixel_Cell& tile = *tiles.StarList[i];
        int& pending = axis == engine::Axis::Y ? tile.MoveDownCount : tile.MoveLeftCount;
        pending += distances[i];
        if (pending <= 0) continue;
        starState = StarState::Moving;
        if (axis == engine::Axis::Y) tile.OpenMoveDown();
        else tile.OpenMoveleft();
    }
    chooseLaterDown(axis);
}

bool CreateStar::awaitingMove(engine::Axis axis) const {
    if (!LaterDown) return false;
    return axis == engine::Axis::Y ? LaterDown->openMoveDown : LaterDown->openMoveLeft;
}

engine::Routine CreateStar::StarMove() {
    tiles.prune();
    startMoves(engine::Axis::Y, board::fallCounts(board::TileField::spotsOf(tiles.StarList), pops.popped()));
    while (awaitingMove(engine::Axis::Y)) co_await engine::nextFrame();
    tiles.prune();
    startMoves(engine::Axis::X, board::slideCounts(board::TileField::spotsOf(tiles.StarList)));
    while (awaitingMove(engine::Axis::X)) co_await engine::nextFrame();

    endTest();
    startRoutine(OpenReady());
    SaveData();
}

void CreateStar::endTest() {
    const bool stuck = CheckRemainStar();
    if (GameMode::current(engine().prefs()).mode2) {
        if (stuck) startRoutine(ClearStar(LevelIndex));
    } else if (stuck) {
        show(levelEnd.Loss_Panel, true);
    }
    if (tiles.StarList.empty()) startRoutine(ShowVictoryPanel());
}

engine::Routine CreateStar::OpenReady() {
    IsClick = true;
    if (rewardScrppt) rewardScrppt->SelectReward();
    RewardGift();
    co_await engine::waitSeconds(0.1);
    starState = StarState::Ready;
    if (PanelButtons* hud = PanelButtons::instance.get()) hud->boosters.OpenButton = true;
    if (engine().prefs().getInt(BoardKeys::Index) == 0 && count <= 0) {
        count += 1;
        show(Handle, true);
    }
}

engine::Routine CreateStar::ClearStar(int) { return levelEnd.clearLeftovers(rewardScrppt, ease); }

engine::Routine CreateStar::ShowVictoryPanel() { return levelEnd.victory(rewardScrppt, ease); }

// ---- boosters ----

void CreateStar::hideTutorialHand() {
    show(Handle, false);
    if (NoviceScript* novice = NoviceScript::Instances.get()) show(novice->Handle, false);
}

void CreateStar::DestorySingleStar(Brixel_Cell& tile) {
    if (!boosters.Isclick || starState == StarState::Moving) return;
    boosters.Isclick = false;
    hideTutorialHand();
    const engine::Ref<engine::SceneObject> hammer = boosters.raiseHammer(tile);
    startRoutine(ClearStar(engine::Ref<Brixel_Cell>(&tile), hammer));
    IsPlay = false;
}

engine::Routine CreateStar::ClearStar(engine::Ref<Brixel_Cell> tile, engine::Ref<engine::SceneObject> hammer) {
    co_await engine::waitSeconds(1.0);
    NoviceScript* novice = NoviceScript::Instances.get();
    if (novice) novice->ShowHighlights(false, 2, 6);
    if (tile) {
        if (tile->object().childCount() > 1 && rewardScrppt) rewardScrppt->CreateReward(*tile);
        const engine::Vec3 at = tile->object().worldPosition();
        pops.forget();
        pops.ClickStarList = {tile};
        pops.takeOff(*tile);
        if (tile->busrt_star && tiles.busrt_starGroup) {
            engine::SceneObject& effect = engine().instantiate(tile->busrt_star, *tiles.busrt_starGroup);
            effect.setWorldPosition(at);
            engine().destroy(effect, 0.5);
        }
        ToolUtil::MusicUtil::Instance().PlayEffectMusic("brixel_burst", false);
        tile->Destroy();
        if (PanelButtons* hud = PanelButtons::instance.get()) hud->UseBooster(PanelButtons::Hammer);
        scoring.hammerLabel(at, [self = engine::Ref<CreateStar>(this)] {
            if (self) self->boosters.Isclick = true;
        });
    } else {
        boosters.Isclick = true;  // the tile went away meanwhile: nothing was spent
    }
    if (hammer) engine().destroy(*hammer);
    if (PanelButtons* hud = PanelButtons::instance.get()) show(hud->boosters.BlackPanel, false);
    if (tile) startRoutine(StarMove());
    boosters.OnclickButtonName.clear();
}

void CreateStar::ExchangeStar(Brixel_Cell& tile) {
    if (boosters.ExchangeStarList.size() > 2) return;
    auto& prefs = engine().prefs();
    if (prefs.getInt(BoardKeys::Index) == 4 && prefs.getInt(BoardKeys::FirstEnter4) == 0)
        if (NoviceScript* novice = NoviceScript::Instances.get()) {
            novice->ShowHighlights(false, 3, 4);
            prefs.setInt(BoardKeys::FirstEnter4, 1);
            if (novice->Handle) novice->Handle->setLocalPosition({156, -400, 0});
            novice->ShowHighlights(true, 6, 4);
        }
    if (boosters.chooseForSwap(tile)) invoke(0.5, [this] { ExchangePos(); });
}

void CreateStar::ChangeInfo(Brixel_Cell& a, Brixel_Cell& b) { board::BoardBoosters::ChangeInfo(a, b); }

void CreateStar::ExchangePos() {
    // A cancel during the half second forgets the choice.
    if (!boosters.swapChosen()) return;
    IsPlay = false;
    if (PanelButtons* hud = PanelButtons::instance.get()) {
        show(hud->boosters.BlackPanel, false);
        hud->UseBooster(PanelButtons::Swap);
    }
    if (NoviceScript* novice = NoviceScript::Instances.get()) {
        novice->ShowHighlights(false, 6, 4);
        if (novice->DeStoryStarButton) novice->DeStoryStarButton->setInteractable(true);
    }
    hideTutorialHand();
    RewardGift();
    SaveData();
}

void CreateStar::ClearBox() { boosters.ClearBox(); }

void CreateStar::ChangeAllStarList() {
    tiles.prune();
    const auto settled = [self = engine::Ref<CreateStar>(this)] {
        if (self) self->ShowMaxStarArea();
    };
    if (boosters.shuffle(settled) == board::BoardBoosters::Shuffled::ToFilePlaces) {
        SaveData();
        return;
    }
    RewardGift();
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("etfx_shoot_energy01", false);
    IsPlay = false;
    SaveData();
}

void CreateStar::RewardGift() {
    MaxPreStarArea.clear();
    hintPulse.stop();
    IsPlay = true;
    board::GroupLabels::removeMarkers(tiles.StarList);
    ShowMaxStarArea();
}

void CreateStar::ShowMaxStarArea() {
    const board::GameMode mode = board::GameMode::current(engine().prefs());
    const bool markers = engine().prefs().getInt(BoardKeys::Index) > 4 && mode.mode2 && Voltrel::CashOut::CashOutManager::CashOutBool;
    MaxPreStarArea = board::GroupLabels::refresh(tiles.StarList, markers ? &Reward : nullptr);
    PlayShakeAnimation();
}

void CreateStar::PlayShakeAnimation() {
    if (!IsPlay) return;
    invoke(0.5, [this] {
        // A tap meanwhile cancels the pulse of this refresh.
        if (IsPlay) hintPulse.start(object(), MaxPreStarArea);
    });
}
