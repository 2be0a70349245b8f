// Board controller: scene-entry build, the tap routine, falls and slides, and the end of a move or level.
#include "board/CreateStar.h"

#include "board/ComboScript.h"
#include "board/NoviceScript.h"
#include "board/PanelButtons.h"
#include "board/model/GameMode.h"
#include "board/model/GroupSearch.h"
#include "board/model/Gravity.h"
#include "board/model/LevelFile.h"
#include "board/model/RandomBoard.h"
#include "board/pending/PendingAds.h"
#include "board/model/ShuffleOrder.h"
#include "services/audio/MusicUtil.h"
#include "board/RewardScrppt.h"
#include "cashout/CashOutManager.h"
#include "engine/resources/Resources.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "services/storage/LocalDataModel.h"

using board::GameMode;
using ToolUtil::LocalDataKey;
using ToolUtil::LocalDataModel;

namespace {

// Label colour at the end of its flight: red 255, green 80, blue 36, fully transparent.
constexpr engine::Color kLabelFaded{1.0f, 80 / 255.0f, 36 / 255.0f, 0.0f};

void show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

board::BoardGrid& CreateStar::activeGrid() {
    return GameMode::current(engine().prefs()).mode2 ? map : Scence1map;
}

void CreateStar::onCreate() {
    auto& prefs = engine().prefs();
    LevelIndex = prefs.getInt("index") + 1;
    instance = this;
    starState = StarState::Ready;
    const GameMode mode = GameMode::current(prefs);
    const int index = prefs.getInt(mode.levelKey);
    SetLevel(index);
    if (mode.mode2 && index <= 4 && ReStart_btn) ReStart_btn->setInteractable(false);

    const board::BoardPlan plan = board::BoardPlan::choose(prefs);
    if (plan.askReview) board::PendingAds::AskForReview(Voltrel::CashOut::CashOutManager::CashOutBool);
    if (plan.label && LevelText) LevelText->setText(std::to_string(*plan.label));
    buildPlanned(plan);
    SaveData();

    Score = prefs.getInt(mode.scoreKey);
    refreshScore();
    if (ScoreSlider) ScoreSlider->setValue(prefs.getFloat(mode.sliderKey));
    if (prefs.getInt("Noviclevel") <= 5 && prefs.getInt("Scene2IsExit") == 1) {
        Score = prefs.getInt("ResetScore");
        prefs.setInt("Score", Score);
        refreshScore();
        if (ScoreSlider) ScoreSlider->setValue(0);
    }
    SetTargetScore(index);
    RewardGift();
    if (GameMode::current(prefs).mode2 && prefs.getInt("Score") > prefs.getInt("TargetScore")) {
        stampTargetReached();
        if (ScoreSlider) ScoreSlider->setValue(TargetScore);
        OnePlay = false;
    }
    TargetScore = static_cast<float>(prefs.getInt("TargetScore"));
    if (ScoreSlider) {
        ScoreSlider->setMaxValue(TargetScore);
        ScoreSlider->setMinValue(static_cast<float>(prefs.getInt("Score")));
    }
}

void CreateStar::onStart() {
    if (StarGroup && StarGroupTarget)
        engine::moveWorld(*StarGroup, StarGroupTarget->worldPosition(), 1.5).withEase(ease);
    invoke(0.8, [this] { ShowHandle(); });
    if (NoviceScript* novice = NoviceScript::Instances.get()) novice->StarList = StarList;
    rewardScrppt = object().component<RewardScrppt>();
}

void CreateStar::onDestroy() {
    if (instance.get() == this) instance.reset();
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
    const GameMode mode = GameMode::current(engine().prefs());
    LocalDataModel::SetLocalDataByKey(mode.slot, activeGrid().toRows(), engine().prefs());
}

Brixel_Cell& CreateStar::addTile(int color, int row, int col) {
    engine::SceneObject& object = engine().instantiate(AllColorStars[static_cast<size_t>(color)], *StarGroup);
    object.setLocalPosition({static_cast<float>(col) * board::kPitch, static_cast<float>(row) * board::kPitch, 0});
    Brixel_Cell* tile = object.component<Brixel_Cell>();
    tile->Row = row;
    tile->Colum = col;
    StarList.emplace_back(tile);
    activeGrid().set(row, col, static_cast<int>(tile->starColor));
    return *tile;
}

void CreateStar::buildGrid(const board::BoardGrid& grid) {
    for (int r = 0; r < board::kRows; ++r)
        for (int c = 0; c < board::kCols; ++c) {
            if (grid.at(r, c) < 0) activeGrid().set(r, c, grid.at(r, c));
            else addTile(grid.at(r, c), r, c);
        }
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
    Currmap = *saved;
    buildGrid(Currmap);
}

std::optional<board::BoardGrid> CreateStar::fileBoard(int index, const char* path) {
    const auto text = engine::Resources::of(engine()).text(path);
    if (!text) {
        _log.line("level file ", path, " is missing; a random board stands in");
        return std::nullopt;
    }
    return board::LevelFile(*text).board(index);
}

void CreateStar::CreateNoviceStarRect(int index, const char* path) {
    const auto grid = fileBoard(index, path);
    if (!grid) {
        CreateStarRect();
        return;
    }
    StartMap = *grid;
    buildGrid(StartMap);
    for (const auto& tile : StarList) PrePos.push_back({tile, tile->Row, tile->Colum, tile->object().localPosition()});
}

void CreateStar::CreateStarRect() { buildGrid(board::randomBoard(engine().random(), difficulty)); }

void CreateStar::Level5() {
    CreateNoviceStarRect(5, board::LevelFile::kPath);
    auto& random = engine().random();
    const int n = static_cast<int>(StarList.size());
    for (int i = 0; i < n; ++i) {
        Brixel_Cell& a = *StarList[static_cast<size_t>(i)];
        Brixel_Cell& b = *StarList[static_cast<size_t>(random.range(0, n))];
        std::swap(a.Row, b.Row);
        std::swap(a.Colum, b.Colum);
        const engine::Vec3 at = a.object().localPosition();
        a.object().setLocalPosition(b.object().localPosition());
        b.object().setLocalPosition(at);
    }
}

void CreateStar::SetTargetScore(int) {
    auto& prefs = engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    int target = prefs.getInt(mode.targetKey);
    if (target == 0) {
        target = mode.mode2 ? StartTargetScore : 100;
        prefs.setInt(mode.targetKey, target);
    }
    if (TargetText) TargetText->setText("Target  " + std::to_string(target));
}

void CreateStar::ShowHandle() {
    auto& prefs = engine().prefs();
    if (prefs.getInt("index") == 0 && prefs.getInt("FirstEnter1") == 0) {
        show(Handle, true);
        prefs.setInt("FirstEnter1", 1);
    }
}

board::TileSpots CreateStar::spotsOf(const std::vector<engine::Ref<Brixel_Cell>>& tiles) const {
    board::TileSpots spots;
    for (const auto& tile : tiles)
        if (tile) spots.push_back({tile->Row, tile->Colum, static_cast<int>(tile->starColor)});
    return spots;
}

Brixel_Cell* CreateStar::TileAt(int row, int col) const {
    for (const auto& tile : StarList)
        if (tile && tile->Row == row && tile->Colum == col) return tile.get();
    return nullptr;
}

engine::SceneObject* CreateStar::FindChild(engine::SceneObject& parent, std::string_view name) {
    if (auto* direct = parent.findChild(name)) return direct;
    return parent.findInSubtree(name);
}

engine::Routine CreateStar::Star_Click(engine::Ref<Brixel_Cell> tapped) {
    if (!IsClick || !tapped) co_return;
    IsClick = false;
    if (starState == StarState::Moving) {
        IsClick = true;
        co_return;
    }
    ClickStarList.clear();
    _popped.clear();
    IsPlay = false;
    show(Handle, false);
    const engine::Vec3 from = tapped->object().worldPosition();

    std::erase_if(StarList, [](const auto& tile) { return !tile; });
    std::vector<std::size_t> group;
    board::findSameStar(spotsOf(StarList), static_cast<std::size_t>(
                                                std::find(StarList.begin(), StarList.end(), tapped) - StarList.begin()),
                        group);
    for (std::size_t i : group) ClickStarList.push_back(StarList[i]);

    if (ClickStarList.size() <= 1 && tapped->IsClickSingle) {
        IsClick = true;
        tapped->IsClickSingle = false;
        tapped->tween.push_back(engine::shakeScale(tapped->object(), 0.5, {0.5f, 10, 90, true}).whenDone([tapped] {
            if (tapped) tapped->IsClickSingle = true;
        }));
        co_return;
    }
    if (PanelButtons* hud = PanelButtons::instance.get()) hud->OpenButton = false;

    const int n = static_cast<int>(ClickStarList.size());
    if (n >= 2) {
        if (rewardScrppt) rewardScrppt->count = n;
        std::vector<std::size_t> order(ClickStarList.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::vector<float> distance;
        for (const auto& tile : ClickStarList) distance.push_back(engine::distance(tile->object().worldPosition(), from));
        board::sortNearestFirst(order, [&](std::size_t i) { return distance[i]; });
        std::vector<engine::Ref<Brixel_Cell>> sorted;
        for (std::size_t i : order) sorted.push_back(ClickStarList[i]);
        ClickStarList = sorted;

        for (const engine::Ref<Brixel_Cell>& x : sorted) {
            if (!x) continue;
            const engine::Vec3 at = x->object().worldPosition();
            const board::TileSpot spot{x->Row, x->Colum, static_cast<int>(x->starColor)};
            if (n <= 4 && rewardScrppt) rewardScrppt->CreateReward(*x);
            std::erase(StarList, x);
            if (rewardScrppt) {
                rewardScrppt->CreatePpReward(*x);
                rewardScrppt->CreatePpReward2(*x);
                rewardScrppt->CreatePpReward3(*x);
                rewardScrppt->CreatePpReward6(*x);
                if (LevelIndex == 5) rewardScrppt->CreatePpReward5(*x);
            }
            x->Destroy(0.5);
            _popped.push_back(spot);
            CreateScoreText(at);
            activeGrid().set(spot.row, spot.col, -1);
            ToolUtil::MusicUtil::Instance().PlayEffectMusic("brixel_burst", false);
            if (burst && StarGroup) {
                engine::SceneObject& effect = engine().instantiate(burst, *StarGroup);
                effect.setWorldPosition(at);
                engine().destroy(effect, 0.5);
            }
            if (!StarIsDestroy) co_await engine::waitSeconds(0.045);
        }
        if (ComboScript* combo = ComboScript::instances.get()) combo->CreateCombo(n, rewardScrppt.get());
        if (LevelIndex > 5 && rewardScrppt) rewardScrppt->updateReward();
        if (LevelIndex == 5 && rewardScrppt) rewardScrppt->AClick += 1;
    }

    counter.resetAfterPops();
    auto& prefs = engine().prefs();
    if (GameMode::current(prefs).mode2 && static_cast<float>(prefs.getInt("TargetScore")) < static_cast<float>(Score) && One) {
        if (ScoreSlider) ScoreSlider->setValue(TargetScore);
        One = false;
    }
    startRoutine(StarMove());
}

void CreateStar::CreateScoreText(engine::Vec3 worldPosition) {
    if (!ScoreUp || !ScoreUpFa || !TextTargetTra) return;
    auto& prefs = engine().prefs();
    engine::SceneObject& label = engine().instantiate(ScoreUp, *ScoreUpFa);
    label.setWorldPosition(worldPosition);
    engine::Text* text = label.componentInChildren<engine::Text>();
    const int shown = counter.takeLabel(GameMode::current(prefs).mode2, prefs.getInt("index"));
    if (text) {
        text->setText(std::to_string(shown));
        engine::fadeColor(*text, kLabelFaded, 1.0);
    }
    engine::moveWorld(label, TextTargetTra->worldPosition(), 1.0)
        .whenDone([self = engine::Ref<CreateStar>(this), labelRef = engine::Ref<engine::SceneObject>(&label)] {
            if (!self) return;
            self->AddScore(self->counter.takeCredit(self->engine().prefs().getInt("index")));
            if (self->ScoreText) {
                engine::SceneObject& scoreObject = self->ScoreText->object();
                scoreObject.setLocalScale({1, 1, 1});
                engine::scaleTo(scoreObject, 1.1f, 0.1).whenDone([scoreRef = engine::Ref<engine::SceneObject>(&scoreObject)] {
                    if (scoreRef) scoreRef->setLocalScale({1, 1, 1});
                });
            }
            self->refreshScore();
            if (labelRef) self->engine().destroy(*labelRef);
        });
}

void CreateStar::AddScore(int credit) {
    Score += credit;
    auto& prefs = engine().prefs();
    if (!GameMode::current(prefs).mode2) return;
    if (ScoreSlider && ScoreSlider->value() < TargetScore) {
        ScoreSlider->setValue(ScoreSlider->value() + static_cast<float>(credit));
        prefs.setFloat("ScoreSlidervalue", ScoreSlider->value());
    }
    if (prefs.getInt("TargetScore") < Score && OnePlay) {
        stampTargetReached();
        OnePlay = false;
    }
}

void CreateStar::stampTargetReached() {
    // The stamp stays hidden until now: a text is drawn at its font size whatever the object's scale.
    if (VictoryPanelText) {
        VictoryPanelText->setActive(true);
        engine::scaleTo(*VictoryPanelText, 1.0f, 0.5).withEase(engine::Ease::OutBounce);
    }
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("result_star", false);
}

void CreateStar::refreshScore() {
    if (ScoreText) ScoreText->setText(std::to_string(Score));
}

bool CreateStar::CheckRemainStar() {
    ClickStarList.clear();
    return board::checkRemainStar(spotsOf(StarList));
}

void CreateStar::chooseLaterDown(bool down) {
    auto pending = [down](const Brixel_Cell* tile) { return tile ? (down ? tile->MoveDownCount : tile->MoveLeftCount) : 0; };
    for (const auto& tile : StarList)
        if (tile && pending(tile.get()) > pending(LaterDown.get())) LaterDown = tile;
}

engine::Routine CreateStar::StarMove() {
    std::erase_if(StarList, [](const auto& tile) { return !tile; });
    const std::vector<int> falls = board::fallCounts(spotsOf(StarList), _popped);
    for (std::size_t i = 0; i < StarList.size(); ++i) {
        StarList[i]->MoveDownCount += falls[i];
        if (StarList[i]->MoveDownCount > 0) {
            starState = StarState::Moving;
            StarList[i]->OpenMoveDown();
        }
    }
    chooseLaterDown(true);
    while (LaterDown && LaterDown->openMoveDown) co_await engine::nextFrame();

    std::erase_if(StarList, [](const auto& tile) { return !tile; });
    const std::vector<int> slides = board::slideCounts(spotsOf(StarList));
    for (std::size_t i = 0; i < StarList.size(); ++i)
        if (slides[i] > 0) {
            StarList[i]->MoveLeftCount += slides[i];
            starState = StarState::Moving;
        }
    for (const auto& tile : StarList)
        if (tile->MoveLeftCount > 0) tile->OpenMoveleft();
    chooseLaterDown(false);
    while (LaterDown && LaterDown->openMoveLeft) co_await engine::nextFrame();

    const bool stuck = CheckRemainStar();
    if (GameMode::current(engine().prefs()).mode2) {
        if (stuck) startRoutine(ClearStar(LevelIndex));
    } else if (stuck) {
        show(Loss_Panel, true);
    }
    if (StarList.empty()) startRoutine(ShowVictoryPanel());
    startRoutine(OpenReady());
    SaveData();
}

engine::Routine CreateStar::OpenReady() {
    IsClick = true;
    if (rewardScrppt) rewardScrppt->SelectReward();
    RewardGift();
    co_await engine::waitSeconds(0.1);
    starState = StarState::Ready;
    if (PanelButtons* hud = PanelButtons::instance.get()) hud->OpenButton = true;
    if (engine().prefs().getInt("index") == 0 && count <= 0) {
        count += 1;
        show(Handle, true);
    }
}

engine::Routine CreateStar::ClearStar(int) {
    show(MaskPanel1, true);
    co_await engine::waitSeconds(0.5);
    std::erase_if(StarList, [](const auto& tile) { return !tile; });
    const std::size_t n = StarList.size();
    if (n == 0) {
        StarList.clear();
        co_return;
    }
    const std::vector<engine::Ref<Brixel_Cell>> leftovers = StarList;
    for (const auto& tile : leftovers) {
        if (!tile) continue;
        ToolUtil::MusicUtil::Instance().PlayEffectMusic("button_start", false);
        const engine::Vec3 at = tile->object().worldPosition();
        tile->Destroy(0);
        if (n <= 7 && ScoreUp && ScoreUpFa && TextTargetTra) {
            engine::SceneObject& label = engine().instantiate(ScoreUp, *ScoreUpFa);
            label.setWorldPosition(at);
            if (engine::Text* text = label.componentInChildren<engine::Text>()) {
                text->setText("20");
                engine::fadeColor(*text, kLabelFaded, 1.0);
            }
            engine::moveWorld(label, TextTargetTra->worldPosition(), 0.5)
                .whenDone([self = engine::Ref<CreateStar>(this), labelRef = engine::Ref<engine::SceneObject>(&label)] {
                    if (!self) return;
                    self->Score += 20;
                    self->refreshScore();
                    if (labelRef) self->engine().destroy(*labelRef);
                });
        }
        co_await engine::waitSeconds(0.1);
    }
    startRoutine(ShowVictoryPanel());
    StarList.clear();
}

engine::Routine CreateStar::ShowVictoryPanel() {
    auto& prefs = engine().prefs();
    show(Loss_Panel, false);
    prefs.setInt("Victory", 1);
    co_await engine::waitSeconds(1.0);
    if (rewardScrppt) rewardScrppt->CustomsClearanceReward();

    engine::SceneObject* panel = VictoryPanel.get();
    engine::Text* prize = nullptr;
    if (panel)
        if (engine::SceneObject* found = FindChild(*panel, "DiamondCount")) prize = found->component<engine::Text>();
    PanelButtons* hud = PanelButtons::instance.get();
    auto award = [&](int diamonds) {
        if (prize) prize->setText("+" + std::to_string(diamonds));
        if (hud) hud->AddDiamonds(diamonds);
    };
    award(Score < prefs.getInt("TargetScore") ? 10 : 30);

    if (panel) {
        engine::SceneObject* pause = FindChild(*panel, "Pause");
        if (pause) engine::scaleTo(*pause, 1.0f, 0.5).withEase(ease);
        panel->setActive(true);
        if (pause)
            engine::scaleTo(*pause, 1.0f, 0.6)
                .withEase(engine::Ease::OutBounce)
                .whenDone([self = engine::Ref<CreateStar>(this)] {
                    if (self) engine::shakeScale(self->object(), 0.6, {0.2f, 10, 90, true});
                });
    }
    award(30);
}

// ---- boosters ----

engine::SceneObject& CreateStar::markTile(Brixel_Cell& tile) {
    engine::SceneObject& marker =
        tile.Box ? engine().instantiate(tile.Box, tile.object()) : tile.object().createChild("Box");
    marker.setLocalPosition({0, 0, 0});
    marker.setLocalScale({0.4f, 0.4f, 0});
    return marker;
}

void CreateStar::hideTutorialHand() {
    show(Handle, false);
    if (NoviceScript* novice = NoviceScript::Instances.get()) show(novice->Handle, false);
}

void CreateStar::DestorySingleStar(Brixel_Cell& tile) {
    if (!Isclick || starState == StarState::Moving) return;
    Isclick = false;
    hideTutorialHand();
    markTile(tile);
    engine::Ref<engine::SceneObject> hammer;
    if (martelo) {
        engine::SceneObject& made = engine().instantiate(martelo, object());
        const engine::Vec3 at = tile.object().worldPosition();
        made.setWorldPosition({at.x + 0.3f, at.y + 0.15f, at.z});
        hammer = &made;
    }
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
        _popped = {{tile->Row, tile->Colum, static_cast<int>(tile->starColor)}};
        activeGrid().set(tile->Row, tile->Colum, -1);
        ClickStarList = {tile};
        std::erase(StarList, tile);
        if (tile->busrt_star && busrt_starGroup) {
            engine::SceneObject& effect = engine().instantiate(tile->busrt_star, *busrt_starGroup);
            effect.setWorldPosition(at);
            engine().destroy(effect, 0.5);
        }
        ToolUtil::MusicUtil::Instance().PlayEffectMusic("brixel_burst", false);
        tile->Destroy(0.01);
        if (PanelButtons* hud = PanelButtons::instance.get()) hud->UseBooster(PanelButtons::Hammer);
        creditHammerTile(at);
    } else {
        Isclick = true;  // the tile went away meanwhile: nothing was spent
    }
    if (hammer) engine().destroy(*hammer);
    if (PanelButtons* hud = PanelButtons::instance.get()) show(hud->BlackPanel, false);
    if (tile) startRoutine(StarMove());
    OnclickButtonName.clear();
}

void CreateStar::creditHammerTile(engine::Vec3 at) {
    if (!ScoreUp || !ScoreUpFa || !TextTargetTra) {
        AddScore(counter.Numbers);
        refreshScore();
        Isclick = true;
        return;
    }
    engine::SceneObject& label = engine().instantiate(ScoreUp, *ScoreUpFa);
    label.setWorldPosition(at);
    if (engine::Text* text = label.componentInChildren<engine::Text>()) {
        text->setText(GameMode::current(engine().prefs()).mode2 ? "20" : "1");
        engine::fadeColor(*text, kLabelFaded, 1.0);
    }
    engine::moveWorld(label, TextTargetTra->worldPosition(), 1.0)
        .whenDone([self = engine::Ref<CreateStar>(this), labelRef = engine::Ref<engine::SceneObject>(&label)] {
            if (!self) return;
            self->AddScore(self->counter.Numbers);
            self->refreshScore();
            self->Isclick = true;
            if (labelRef) self->engine().destroy(*labelRef);
        });
}

void CreateStar::ExchangeStar(Brixel_Cell& tile) {
    if (ExchangeStarList.size() > 2) return;
    auto& prefs = engine().prefs();
    if (prefs.getInt("index") == 4 && prefs.getInt("FirstEnter4") == 0)
        if (NoviceScript* novice = NoviceScript::Instances.get()) {
            novice->ShowHighlights(false, 3, 4);
            prefs.setInt("FirstEnter4", 1);
            if (novice->Handle) novice->Handle->setLocalPosition({156, -400, 0});
            novice->ShowHighlights(true, 6, 4);
        }
    BoxList.emplace_back(&markTile(tile));
    ExchangeStarList.emplace_back(&tile);
    if (ExchangeStarList.size() == 2) invoke(0.5, [this] { ExchangePos(); });
}

void CreateStar::ChangeInfo(Brixel_Cell& a, Brixel_Cell& b) {
    std::swap(a.Row, b.Row);
    std::swap(a.Colum, b.Colum);
}

void CreateStar::ExchangePos() {
    // A cancel during the half second forgets the choice.
    if (ExchangeStarList.size() < 2 || !ExchangeStarList[0] || !ExchangeStarList[1]) return;
    IsPlay = false;
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("etfx_shoot_energy01", false);
    Brixel_Cell& a = *ExchangeStarList[0];
    Brixel_Cell& b = *ExchangeStarList[1];
    const engine::Vec3 atA = a.object().worldPosition(), atB = b.object().worldPosition();
    a.ExchangePos(atB);
    b.ExchangePos(atA);
    ChangeInfo(a, b);
    activeGrid().set(a.Row, a.Colum, static_cast<int>(a.starColor));
    activeGrid().set(b.Row, b.Colum, static_cast<int>(b.starColor));
    if (BoxList.size() > 1) ClearBox();
    OnclickButtonName.clear();
    ExchangeStarList.clear();
    if (PanelButtons* hud = PanelButtons::instance.get()) {
        show(hud->BlackPanel, false);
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

void CreateStar::ClearBox() {
    for (const auto& marker : BoxList)
        if (marker) engine().destroy(*marker);
    BoxList.clear();
}

void CreateStar::ChangeAllStarList() {
    std::erase_if(StarList, [](const auto& tile) { return !tile; });
    auto& prefs = engine().prefs();
    if (prefs.getInt("Level6Change") == 0) {
        prefs.setInt("Level6Change", 1);
        if (restoreFileLayout()) return;
        _log.line("no file layout was recorded for this board; the first shuffle gathers a colour instead");
    }
    gatherOneColour();
}

bool CreateStar::restoreFileLayout() {
    std::vector<const FileSpot*> homes;
    for (const auto& tile : StarList) {
        const auto home = std::find_if(PrePos.begin(), PrePos.end(), [&](const FileSpot& spot) { return spot.tile == tile; });
        if (home == PrePos.end()) return false;
        homes.push_back(&*home);
    }
    if (homes.empty()) return false;
    // Each tile goes back to its own place, so tiles popped before the shuffle cannot pull the others out of step.
    for (std::size_t i = 0; i < StarList.size(); ++i) {
        Brixel_Cell& tile = *StarList[i];
        tile.Row = homes[i]->row;
        tile.Colum = homes[i]->col;
        engine::TweenHandle move = engine::moveLocal(tile.object(), homes[i]->position, 0.1);
        if (i + 1 == StarList.size())
            move.whenDone([self = engine::Ref<CreateStar>(this)] {
                if (self) self->ShowMaxStarArea();
            });
        tile.tween.push_back(move);
    }
    rewriteGridFromTiles();
    SaveData();
    return true;
}

void CreateStar::gatherOneColour() {
    std::vector<int> colors;
    for (const auto& tile : StarList) colors.push_back(static_cast<int>(tile->starColor));
    const std::vector<std::size_t> order = board::ShuffleOrder::gather(colors, engine().random());
    struct Slot {
        int row, col;
        engine::Vec3 position;
    };
    std::vector<Slot> slots;
    for (const auto& tile : StarList) slots.push_back({tile->Row, tile->Colum, tile->object().localPosition()});
    for (std::size_t k = 0; k < slots.size(); ++k) {
        Brixel_Cell& tile = *StarList[order[k]];
        tile.Row = slots[k].row;
        tile.Colum = slots[k].col;
        tile.tween.push_back(engine::moveLocal(tile.object(), {slots[k].position.x, slots[k].position.y, 0}, 0.1));
        activeGrid().set(slots[k].row, slots[k].col, static_cast<int>(tile.starColor));
    }
    RewardGift();
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("etfx_shoot_energy01", false);
    IsPlay = false;
    SaveData();
}

void CreateStar::rewriteGridFromTiles() {
    board::BoardGrid& grid = activeGrid();
    for (int r = 0; r < board::kRows; ++r)
        for (int c = 0; c < board::kCols; ++c) grid.set(r, c, -1);
    for (const auto& tile : StarList) grid.set(tile->Row, tile->Colum, static_cast<int>(tile->starColor));
}
