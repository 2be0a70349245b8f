// Board controller: scene-entry build, the tap routine, falls and slides, and the end of a move or level.
#include "board/CreateStar.h"

#include <nlohmann/json.hpp>

#include "cashout/CashOutInstance.h"

#include "board/ComboScript.h"
#include "board/NoviceScript.h"
#include "board/PopRewards.h"
#include "board/model/GroupSearch.h"
#include "board/PanelButtons.h"
#include "board/model/GameMode.h"
#include "board/model/Gravity.h"
#include "board/model/LevelFile.h"
#include "board/model/RandomBoard.h"
#include "ads/CAd.h"
#include "board/model/ShuffleOrder.h"
#include "services/audio/MusicUtil.h"
#include "board/GroupLabels.h"
#include "board/RewardScrppt.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "engine/resources/Resources.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "services/localization/LanguageManager.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/MessageCenter.h"
#include "services/storage/LocalDataModel.h"

using board::GameMode;
using ToolUtil::LocalDataKey;
using ToolUtil::LocalDataModel;

namespace {

// Inclusive: seven leftover tiles still earn the bonus labels in ClearStar, eight earn none.
constexpr std::size_t kMostLeftoversWithBonus = 7;

void show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

// The mode is read from the preferences on each call, so every grid write goes to the board of the
// mode that is current at that moment.
board::BoardGrid& CreateStar::activeGrid() {
    return GameMode::current(engine().prefs()).mode2 ? map : Scence1map;
}

// The order matters here: the board is built first because that decides _restoredBoard, the score
// is settled next, and only then is everything saved. The stored target is filled in before it is
// read back for the slider.
void CreateStar::onCreate() {
    auto& prefs = engine().prefs();
    LevelIndex = prefs.getInt("index") + 1;
    instance = this;
    starState = StarState::Ready;
    const GameMode mode = GameMode::current(prefs);
    const int index = prefs.getInt(mode.levelKey);
    SetLevel(index);
    // Stored levels count from 0, so this locks the restart button on the first five levels of
    // mode 2.
    if (mode.mode2 && index <= 4 && ReStart_btn) ReStart_btn->setInteractable(false);

    const board::BoardPlan plan = board::BoardPlan::choose(prefs);
    if (plan.askReview && Voltrel::CashOut::CashOutManager::CashOutBool) Voltrel::Ad::CAd::instance().AskForReviewNow();
    else if (plan.askReview) Voltrel::Ad::CAd::instance().AskForReviewNowDeful();
    // A label from the plan replaces the number SetLevel wrote above.
    if (plan.label && LevelText) LevelText->setText(std::to_string(*plan.label));
    buildPlanned(plan);
    // Only a restored board can be a level already won; any other board starts the level afresh.
    if (!_restoredBoard) prefs.deleteKey(mode.wonKey);

    // A restored board takes the score saved along with its grid, if there is one. Any other
    // board, including one built because the save was unusable, starts from the mode's general
    // score.
    Score = prefs.getInt(_restoredBoard && prefs.hasKey(mode.boardScoreKey) ? mode.boardScoreKey : mode.scoreKey);
    _score.refresh();
    if (ScoreSlider) ScoreSlider->setValue(prefs.getFloat(mode.sliderKey));
    // This runs after the normal load so that the rewound score wins. It also goes back into the
    // preferences, and the slider starts again from zero.
    if (prefs.getInt("Noviclevel") <= 5 && prefs.getInt("Scene2IsExit") == 1) {
        Score = prefs.getInt("ResetScore");
        prefs.setInt("Score", Score);
        _score.refresh();
        if (ScoreSlider) ScoreSlider->setValue(0);
    }
    // Saving waits until Score is final, because SaveData stores the score next to the grid.
    SaveData();
    // This writes a first target when none is stored, so it has to come before the reads of
    // "TargetScore" below.
    SetTargetScore(index);
    RewardGift();
    if (GameMode::current(prefs).mode2 && prefs.getInt("Score") > prefs.getInt("TargetScore")) {
        _score.stampTargetReached();
        if (ScoreSlider) ScoreSlider->setValue(TargetScore);
        OnePlay = false;
    }
    TargetScore = static_cast<float>(prefs.getInt("TargetScore"));
    if (ScoreSlider) {
        // The slider spans from the stored score up to the target, not from zero.
        ScoreSlider->setMaxValue(TargetScore);
        ScoreSlider->setMinValue(static_cast<float>(prefs.getInt("Score")));
    }
    // onDestroy removes this listener with the same message and method, so the two calls must stay
    // matched.
    Voltrel::MessageCenter::AddMsgListener(ToolUtil::LanguageManager::kChangedMessage,
                                           Voltrel::DelMessageDelivery(*this, &CreateStar::OnLanguageChanged));
}

void CreateStar::onStart() {
    // The tiles are children of StarGroup, so moving the group brings in the whole board while the
    // tiles' local positions stay as they were.
    if (StarGroup && StarGroupTarget)
        engine::moveWorld(*StarGroup, StarGroupTarget->worldPosition(), 1.5).withEase(ease);
    invoke(0.8, [this] { ShowHandle(); });
    if (NoviceScript* novice = NoviceScript::Instances.get()) novice->StarList = StarList;
    // Looked up before endTest, since the routines started there use it to pay the level's reward.
    rewardScrppt = object().component<RewardScrppt>();
    // A board saved with no group left (a level ended, or left on its end panel) ends again, not never.
    if (_restoredBoard) endTest();
}

void CreateStar::onDestroy() {
    Voltrel::MessageCenter::RemoveMsgListener(ToolUtil::LanguageManager::kChangedMessage,
                                              Voltrel::DelMessageDelivery(*this, &CreateStar::OnLanguageChanged));
    // Cleared only if it still points here, so a controller that has already taken over keeps its
    // place.
    if (instance.get() == this) instance.reset();
}

void CreateStar::OnLanguageChanged(const Voltrel::MessageEntity*) { showTarget(); }

// Draws from the remembered _shownTarget, so a change of language can redraw the text without
// working out the target again.
void CreateStar::showTarget() {
    if (TargetText) TargetText->setText(ToolUtil::LanguageMgr::GetValueToKey("Target  ") + std::to_string(_shownTarget));
}

// Used for the planned board and again by CreatePreStarRect when a save cannot be used. A source
// of None leaves the board without tiles.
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

// The index counts from 0 and the label from 1, so index 0 shows "1".
void CreateStar::SetLevel(int index) {
    if (LevelText) LevelText->setText(std::to_string(index + 1));
}

// Stores the grid, the tiles' file places and the score together. Points still in flight are not
// in Score yet, so they are added: 480 with 20 on the way is saved as 500.
void CreateStar::SaveData() {
    auto& prefs = engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    LocalDataModel::SetLocalDataByKey(mode.slot, activeGrid().toRows(), prefs);
    saveFileHomes();
    // In the same frame's commit as the grid, so a resumed board and its score agree.
    prefs.setInt(mode.boardScoreKey, Score + _score.inFlight());
}

// The colour must be a valid index into AllColorStars, which buildGrid ensures by keeping negative
// cells away. Row and column become a local position by the pitch: row 2, column 3 stands at x = 3
// pitches, y = 2 pitches.
Brixel_Cell& CreateStar::addTile(int color, int row, int col) {
    engine::SceneObject& object = engine().instantiate(AllColorStars[static_cast<size_t>(color)], *StarGroup);
    object.setLocalPosition({static_cast<float>(col) * board::kPitch, static_cast<float>(row) * board::kPitch, 0});
    Brixel_Cell* tile = object.component<Brixel_Cell>();
    tile->Row = row;
    tile->Colum = col;
    StarList.emplace_back(tile);
    // The grid records the tile's own starColor rather than the index it was made from, so it
    // agrees with what the group search reads from the tiles.
    activeGrid().set(row, col, static_cast<int>(tile->starColor));
    return *tile;
}

void CreateStar::buildGrid(const board::BoardGrid& grid) {
    for (int r = 0; r < board::kRows; ++r)
        for (int c = 0; c < board::kCols; ++c) {
            // Negative cells are copied with their exact value and get no tile. For the others
            // addTile writes the grid itself.
            if (grid.at(r, c) < 0) activeGrid().set(r, c, grid.at(r, c));
            else addTile(grid.at(r, c), r, c);
        }
}

// Rebuilds the board from its saved rows. _restoredBoard is set only on success, and onCreate and
// onStart rely on it to choose the score, keep the won mark and test for an ended level.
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
    // Needs the tiles in StarList, because the saved places are looked up by each tile's present
    // cell.
    restoreFileHomes();
    _restoredBoard = true;
}

// Writes a table shaped like the board: the entry at a tile's present cell is its file place,
// packed as row * kCols + column. With 10 columns, for example, row 3, column 4 would be 34. Cells
// without a recorded tile hold -1.
void CreateStar::saveFileHomes() {
    auto& prefs = engine().prefs();
    // Only a mode-2 board whose first shuffle is still to come needs its tiles' file places after a resume.
    if (PrePos.empty() || prefs.getInt(kFirstShuffleKey) != 0 || !GameMode::current(prefs).mode2) {
        // Removing the table keeps a later resume from applying places that belong to an earlier
        // board.
        prefs.deleteKey(kFileHomesKey);
        return;
    }
    nlohmann::json homes = nlohmann::json::array();
    for (int r = 0; r < board::kRows; ++r) homes.push_back(std::vector<int>(board::kCols, -1));
    // A popped tile's Ref tests empty, so its file place drops out of the table here.
    for (const auto& spot : PrePos)
        if (spot.tile && spot.tile->Row >= 0 && spot.tile->Row < board::kRows && spot.tile->Colum >= 0 &&
            spot.tile->Colum < board::kCols)
            homes[static_cast<size_t>(spot.tile->Row)][static_cast<size_t>(spot.tile->Colum)] = spot.row * board::kCols + spot.col;
    prefs.setString(kFileHomesKey, homes.dump());
}

// Reverses saveFileHomes. It is all or nothing: one tile with a missing, out-of-range or repeated
// place rejects the whole table and leaves PrePos as it was.
void CreateStar::restoreFileHomes() {
    auto& prefs = engine().prefs();
    if (prefs.getInt(kFirstShuffleKey) != 0 || !prefs.hasKey(kFileHomesKey)) return;
    // With exceptions turned off, unreadable text gives a discarded value, which fails the array
    // test below instead of throwing.
    const nlohmann::json homes = nlohmann::json::parse(prefs.getString(kFileHomesKey), nullptr, false);
    std::vector<FileSpot> spots;
    std::vector<bool> taken(static_cast<size_t>(board::kRows * board::kCols), false);
    bool sound = homes.is_array() && homes.size() == static_cast<size_t>(board::kRows);
    for (const auto& tile : StarList) {
        if (!sound) break;
        // Indexing is in range because the outer size was checked and the tiles were placed from
        // loops bounded by kRows and kCols. A row of the wrong length gives a null entry, which is
        // then refused.
        const nlohmann::json& row = homes[static_cast<size_t>(tile->Row)];
        const nlohmann::json& home =
            row.is_array() && row.size() == static_cast<size_t>(board::kCols) ? row[static_cast<size_t>(tile->Colum)] : nlohmann::json();
        // Anything that is not an integer turns into -1 and so fails the same range test as an
        // empty cell.
        const int at = home.is_number_integer() ? home.get<int>() : -1;
        sound = at >= 0 && at < board::kRows * board::kCols && !taken[static_cast<size_t>(at)];
        if (!sound) break;
        // Marks the place as used, so two tiles can never claim the same file cell.
        taken[static_cast<size_t>(at)] = true;
        // Unpacks the place: with 10 columns, 34 gives row 3, column 4. The position is rebuilt
        // from the pitch in the same way as in addTile.
        const int r = at / board::kCols, c = at % board::kCols;
        spots.push_back({tile, r, c, {static_cast<float>(c) * board::kPitch, static_cast<float>(r) * board::kPitch, 0}});
    }
    if (!sound) {
        _log.line("the saved file places do not fit the saved board; the first shuffle gathers a colour instead");
        return;
    }
    PrePos = std::move(spots);
}

std::optional<board::BoardGrid> CreateStar::fileBoard(int index, const char* path) {
    const auto text = engine::Resources::of(engine()).text(path);
    if (!text) {
        _log.line("level file ", path, " is missing; a random board stands in");
        return std::nullopt;
    }
    return board::LevelFile::read(engine(), *text).board(index);
}

// Without a file board a random one is built and PrePos stays empty. The first shuffle then has no
// layout to return to and gathers a colour.
void CreateStar::CreateNoviceStarRect(int index, const char* path) {
    const auto grid = fileBoard(index, path);
    if (!grid) {
        CreateStarRect();
        return;
    }
    StartMap = *grid;
    buildGrid(StartMap);
    // Recorded straight after the build, before Level5 or any move changes a tile's row, column or
    // position.
    for (const auto& tile : StarList) PrePos.push_back({tile, tile->Row, tile->Colum, tile->object().localPosition()});
}

void CreateStar::CreateStarRect() { buildGrid(board::randomBoard(engine().random(), difficulty)); }

// Builds the file's board and then swaps each tile with a randomly chosen one. Only occupied cells
// trade places, so the outline of the board is unchanged.
void CreateStar::Level5() {
    CreateNoviceStarRect(5, board::LevelFile::kPath);
    auto& random = engine().random();
    const int n = static_cast<int>(StarList.size());
    for (int i = 0; i < n; ++i) {
        Brixel_Cell& a = *StarList[static_cast<size_t>(i)];
        Brixel_Cell& b = *StarList[static_cast<size_t>(random.range(0, n))];
        // Row, column and local position are exchanged together, or the tile would be shown in one
        // cell and searched in another. Drawing the same tile twice changes nothing.
        std::swap(a.Row, b.Row);
        std::swap(a.Colum, b.Colum);
        const engine::Vec3 at = a.object().localPosition();
        a.object().setLocalPosition(b.object().localPosition());
        b.object().setLocalPosition(at);
    }
    // The grid describes the tiles as shown; their file places stay in PrePos for the first shuffle.
    rewriteGridFromTiles();
}

void CreateStar::SetTargetScore(int) {
    auto& prefs = engine().prefs();
    const GameMode mode = GameMode::current(prefs);
    int target = prefs.getInt(mode.targetKey);
    // Zero stands for a target not stored yet. The starting value is written back, so later reads
    // of the key find it.
    if (target == 0) {
        target = mode.mode2 ? StartTargetScore : 100;
        prefs.setInt(mode.targetKey, target);
    }
    _shownTarget = target;
    showTarget();
}

void CreateStar::ShowHandle() {
    auto& prefs = engine().prefs();
    // The stored flag makes this a one-time hint on the first level.
    if (prefs.getInt("index") == 0 && prefs.getInt("FirstEnter1") == 0) {
        show(Handle, true);
        prefs.setInt("FirstEnter1", 1);
    }
}

// Skips empty references, so entry i matches StarList[i] only when the list was purged beforehand.
// StarMove depends on that match.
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

// A direct child wins over a deeper object of the same name.
engine::SceneObject* CreateStar::FindChild(engine::SceneObject& parent, std::string_view name) {
    if (auto* direct = parent.findChild(name)) return direct;
    return parent.findInSubtree(name);
}

// IsClick is the tap lock. The early exits reopen it here, while a played move leaves it closed
// until OpenReady, after the falls and slides.
engine::Routine CreateStar::Star_Click(engine::Ref<Brixel_Cell> tapped) {
    if (!IsClick || !tapped) co_return;
    IsClick = false;
    // The lock opens slightly before the state returns to Ready, and a tap in that gap is dropped
    // here.
    if (starState == StarState::Moving) {
        IsClick = true;
        co_return;
    }
    IsPlay = false;
    show(Handle, false);
    // Taken before any tile pops, as the starting point for ordering the group.
    const engine::Vec3 from = tapped->object().worldPosition();
    _pops.findGroup(*tapped);
    if (ClickStarList.size() <= 1 && tapped->IsClickSingle) {
        IsClick = true;
        shakeLoneTile(*tapped);
        co_return;
    }
    if (PanelButtons* hud = PanelButtons::instance.get()) hud->OpenButton = false;

    const int n = static_cast<int>(ClickStarList.size());
    if (n >= 2) {
        if (rewardScrppt) rewardScrppt->count = n;
        _pops.nearestFirst(from);
        // A copy, because the loop pauses between pops and ClickStarList can be cleared or
        // replaced by other methods meanwhile.
        const std::vector<engine::Ref<Brixel_Cell>> group = ClickStarList;
        // The pause follows only a pop that reports true, so skipped tiles cost no time.
        for (const engine::Ref<Brixel_Cell>& tile : group)
            if (tile && _pops.pop(*tile, n)) co_await engine::waitSeconds(board::PopSequence::kGap);
        if (ComboScript* combo = ComboScript::instances.get()) combo->CreateCombo(n, rewardScrppt.get());
        if (rewardScrppt) board::groupPopped(*rewardScrppt, LevelIndex);
    }
    _score.afterPops();
    startRoutine(StarMove());
}

// IsClickSingle stays false until the shake ends, so Star_Click does not start a second shake on
// top of the first.
void CreateStar::shakeLoneTile(Brixel_Cell& tile) {
    tile.IsClickSingle = false;
    tile.tween.push_back(engine::shakeScale(tile.object(), 0.5, {0.5f, 10, 90, true}).whenDone([self = engine::Ref<Brixel_Cell>(&tile)] {
        if (self) self->IsClickSingle = true;
    }));
}

void CreateStar::CreateScoreText(engine::Vec3 worldPosition) { _score.tapLabel(worldPosition); }

void CreateStar::AddScore(int credit) { _score.credit(credit); }

// Despite the name, endTest treats a true result as a board with no move left. The call also
// empties ClickStarList.
bool CreateStar::CheckRemainStar() {
    ClickStarList.clear();
    return board::checkRemainStar(spotsOf(StarList));
}

// Picks the tile with the largest pending move. The comparison is strict, so among pending 1, 3, 3
// the first 3 wins when LaterDown starts empty. LaterDown is not reset, so with nothing pending it
// keeps its former tile.
void CreateStar::chooseLaterDown(engine::Axis axis) {
    auto pending = [axis](const Brixel_Cell* tile) {
        return tile ? (axis == engine::Axis::Y ? tile->MoveDownCount : tile->MoveLeftCount) : 0;
    };
    for (const auto& tile : StarList)
        if (tile && pending(tile.get()) > pending(LaterDown.get())) LaterDown = tile;
}

// distances[i] belongs to StarList[i], so the list must hold no empty references and must not
// change between computing the distances and this call.
void CreateStar::startMoves(engine::Axis axis, const std::vector<int>& distances) {
    for (std::size_t i = 0; i < StarList.size(); ++i) {
        Brixel_Cell& tile = *StarList[i];
        int& pending = axis == engine::Axis::Y ? tile.MoveDownCount : tile.MoveLeftCount;
        pending += distances[i];
        if (pending <= 0) continue;
        // Set as soon as one tile moves. It blocks taps and the hammer until OpenReady sets Ready.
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

// Falls finish before slides are computed, because the slide distances come from the rows and
// columns the tiles have after falling.
engine::Routine CreateStar::StarMove() {
    // Purging first keeps the indexes of spotsOf in step with StarList, which startMoves
    // dereferences without a check.
    std::erase_if(StarList, [](const auto& tile) { return !tile; });
    startMoves(engine::Axis::Y, board::fallCounts(spotsOf(StarList), _pops.popped()));
    while (awaitingMove(engine::Axis::Y)) co_await engine::nextFrame();
    // Purged again, since tiles may have gone while the routine waited for the falls.
    std::erase_if(StarList, [](const auto& tile) { return !tile; });
    startMoves(engine::Axis::X, board::slideCounts(spotsOf(StarList)));
    while (awaitingMove(engine::Axis::X)) co_await engine::nextFrame();

    endTest();
    startRoutine(OpenReady());
    // Saved after the tiles have landed, so a resumed board has no move half done.
    SaveData();
}

// A stuck mode-2 board has its leftovers popped and still ends in victory, while the other mode
// shows the loss panel. An empty board goes straight to victory.
void CreateStar::endTest() {
    const bool stuck = CheckRemainStar();
    if (GameMode::current(engine().prefs()).mode2) {
        if (stuck) startRoutine(ClearStar(LevelIndex));
    } else if (stuck) {
        show(Loss_Panel, true);
    }
    if (StarList.empty()) startRoutine(ShowVictoryPanel());
}

// Taps are unlocked at once but the state becomes Ready 0.1 s later, so Star_Click ignores a tap
// in between.
engine::Routine CreateStar::OpenReady() {
    IsClick = true;
    if (rewardScrppt) rewardScrppt->SelectReward();
    RewardGift();
    co_await engine::waitSeconds(0.1);
    starState = StarState::Ready;
    if (PanelButtons* hud = PanelButtons::instance.get()) hud->OpenButton = true;
    // count limits this to one showing for the life of this controller, on the first level only.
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
    // Nothing to pop, so the routine stops without starting a victory. endTest starts that itself
    // for an empty list, and a second start here would show it twice.
    if (n == 0) {
        StarList.clear();
        co_return;
    }
    // A level already won (its board restored) paid its bonus then.
    const bool bonus = n <= kMostLeftoversWithBonus && !levelWon();
    // Iterates over a copy because the loop pauses after each tile and StarList may change in
    // between.
    const std::vector<engine::Ref<Brixel_Cell>> leftovers = StarList;
    for (const auto& tile : leftovers) {
        if (!tile) continue;
        ToolUtil::MusicUtil::Instance().PlayEffectMusic("button_start", false);
        // Read before Destroy, as the bonus label needs the place after the tile has been popped.
        const engine::Vec3 at = tile->object().worldPosition();
        tile->Destroy();
        if (bonus) _score.bonusLabel(at);
        co_await engine::waitSeconds(0.1);
    }
    startRoutine(ShowVictoryPanel());
    StarList.clear();
}

// onCreate deletes this mark unless the board was restored, so on a fresh board it is false until
// ShowVictoryPanel sets it.
bool CreateStar::levelWon() {
    auto& prefs = engine().prefs();
    return prefs.getInt(GameMode::current(prefs).wonKey) == 1;
}

// Reads whether the level was already paid before setting the won mark itself. Reading it
// afterwards would make every victory look paid.
engine::Routine CreateStar::ShowVictoryPanel() {
    auto& prefs = engine().prefs();
    show(Loss_Panel, false);
    const bool paid = levelWon();  // a restored board of a level won before shows the panel again, unpaid
    co_await engine::waitSeconds(1.0);
    // Marked in the frame that pays, so a kill in between neither loses the prize nor pays it twice.
    prefs.setInt(GameMode::current(prefs).wonKey, 1);
    if (!paid && rewardScrppt) rewardScrppt->CustomsClearanceReward();

    // These plain pointers are fetched after the wait, and the routine does not pause again, so
    // they are not held across a suspension.
    engine::SceneObject* panel = VictoryPanel.get();
    engine::Text* prize = nullptr;
    if (panel)
        if (engine::SceneObject* found = FindChild(*panel, "DiamondCount")) prize = found->component<engine::Text>();
    PanelButtons* hud = PanelButtons::instance.get();
    // The panel shows everything this victory credits, not only the last prize.
    int credited = 0;
    // Adds to a running total, so the label shows the sum. A score below the target earns 10 and
    // then 30, ending at "+40"; otherwise 30 and 30 end at "+60". A level paid earlier returns at
    // once and credits nothing.
    auto award = [&](int diamonds) {
        if (paid) return;
        credited += diamonds;
        if (prize) prize->setText("+" + std::to_string(credited));
        if (hud) hud->AddDiamonds(diamonds);
        Voltrel::CashOut::CashOutInstance::Instance().AddDamondCount(diamonds);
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
    // The leftover bonus has landed by now: the level's final score goes with its board.
    prefs.setInt(GameMode::current(prefs).boardScoreKey, Score + _score.inFlight());
}

// ---- boosters ----

engine::SceneObject& CreateStar::markTile(Brixel_Cell& tile) {
    // The marker becomes a child of the tile whether or not a Box template is set, so it raises
    // the tile's child count by one. The hammer routine takes that into account.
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
    // Isclick is the hammer's own lock, distinct from IsClick, which guards taps. They differ only
    // in the case of one letter.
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
    // The arguments select the single-tile overload of ClearStar, not the one that clears
    // leftovers at the end of a level.
    startRoutine(ClearStar(engine::Ref<Brixel_Cell>(&tile), hammer));
    IsPlay = false;
}

// The tile is held by Ref because it may vanish during the one-second wait. In that case no
// booster is used, the lock reopens at once and no falls are started.
engine::Routine CreateStar::ClearStar(engine::Ref<Brixel_Cell> tile, engine::Ref<engine::SceneObject> hammer) {
    co_await engine::waitSeconds(1.0);
    NoviceScript* novice = NoviceScript::Instances.get();
    if (novice) novice->ShowHighlights(false, 2, 6);
    if (tile) {
        // The selection marker is already one child, so more than one means the tile carries
        // something else as well.
        if (tile->object().childCount() > 1 && rewardScrppt) rewardScrppt->CreateReward(*tile);
        const engine::Vec3 at = tile->object().worldPosition();
        // StarMove computes the falls from _pops.popped(), so the record is renewed for this
        // single tile before it is destroyed.
        _pops.forget();
        ClickStarList = {tile};
        _pops.takeOff(*tile);
        if (tile->busrt_star && busrt_starGroup) {
            engine::SceneObject& effect = engine().instantiate(tile->busrt_star, *busrt_starGroup);
            effect.setWorldPosition(at);
            engine().destroy(effect, 0.5);
        }
        ToolUtil::MusicUtil::Instance().PlayEffectMusic("brixel_burst", false);
        tile->Destroy();
        if (PanelButtons* hud = PanelButtons::instance.get()) hud->UseBooster(PanelButtons::Hammer);
        // The hammer lock reopens from the label's callback, not when this routine ends.
        _score.hammerLabel(at, [self = engine::Ref<CreateStar>(this)] {
            if (self) self->Isclick = true;
        });
    } else {
        Isclick = true;  // the tile went away meanwhile: nothing was spent
    }
    if (hammer) engine().destroy(*hammer);
    if (PanelButtons* hud = PanelButtons::instance.get()) show(hud->BlackPanel, false);
    if (tile) startRoutine(StarMove());
    OnclickButtonName.clear();
}

// Collects the two tiles of a swap. The second choice schedules ExchangePos half a second later.
void CreateStar::ExchangeStar(Brixel_Cell& tile) {
    if (ExchangeStarList.size() > 2) return;
    auto& prefs = engine().prefs();
    // The stored flag lets this tutorial step run once, on the fifth level (index 4).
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

// Swaps only the logical cells. The caller has to move the objects and update the grid.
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
    // Both positions are read before either tile moves; otherwise the second could be sent to a
    // place the first has already left.
    const engine::Vec3 atA = a.object().worldPosition(), atB = b.object().worldPosition();
    a.ExchangePos(atB);
    b.ExchangePos(atA);
    ChangeInfo(a, b);
    // ChangeInfo has already run, so each tile writes its colour to its new cell. If a came from
    // (2,3) and b from (5,1), a's colour now goes to (5,1).
    activeGrid().set(a.Row, a.Colum, static_cast<int>(a.starColor));
    activeGrid().set(b.Row, b.Colum, static_cast<int>(b.starColor));
    if (BoxList.size() > 1) ClearBox();
    OnclickButtonName.clear();
    ExchangeStarList.clear();
    if (PanelButtons* hud = PanelButtons::instance.get()) {
        show(hud->BlackPanel, false);
        // The booster is used here, after the swap, so a choice cancelled during the delay costs
        // nothing.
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

// The first shuffle tries to return the tiles to their file layout, and later ones gather a
// colour. The flag is stored before the attempt, so a failed attempt also counts as the first
// shuffle.
void CreateStar::ChangeAllStarList() {
    std::erase_if(StarList, [](const auto& tile) { return !tile; });
    auto& prefs = engine().prefs();
    if (prefs.getInt(kFirstShuffleKey) == 0) {
        prefs.setInt(kFirstShuffleKey, 1);
        if (restoreFileLayout()) return;
        _log.line("no file layout was recorded for this board; the first shuffle gathers a colour instead");
    }
    gatherOneColour();
}

// Finds every tile's home before moving anything, so a false result leaves the board untouched for
// gatherOneColour.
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
        // The moves all last 0.1 s, so hooking only the last one runs the group search once, when
        // the tiles are in place.
        if (i + 1 == StarList.size())
            move.whenDone([self = engine::Ref<CreateStar>(this)] {
                if (self) self->ShowMaxStarArea();
            });
        tile.tween.push_back(move);
    }
    // The tiles may return to cells that were empty, so the whole grid is rewritten; setting only
    // the new cells would leave old colours behind.
    rewriteGridFromTiles();
    SaveData();
    return true;
}

// Deals the tiles out again over the cells they already occupy, so no gap opens or closes.
// order[k] is the tile that goes to slot k: with order 2, 0, 1, tile 2 takes the first slot.
void CreateStar::gatherOneColour() {
    std::vector<int> colors;
    for (const auto& tile : StarList) colors.push_back(static_cast<int>(tile->starColor));
    const std::vector<std::size_t> order = board::ShuffleOrder::gather(colors, engine().random());
    struct Slot {
        int row, col;
        engine::Vec3 position;
    };
    // All slots are copied first, because the loop below overwrites rows and columns that later
    // slots still need.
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

// Clears every cell to -1 and then writes the tiles. StarList must hold no empty references here.
void CreateStar::rewriteGridFromTiles() {
    board::BoardGrid& grid = activeGrid();
    for (int r = 0; r < board::kRows; ++r)
        for (int c = 0; c < board::kCols; ++c) grid.set(r, c, -1);
    for (const auto& tile : StarList) grid.set(tile->Row, tile->Colum, static_cast<int>(tile->starColor));
}

// Drops the old hint and its markers before searching again. IsPlay is set first because
// PlayShakeAnimation does nothing while it is false.
void CreateStar::RewardGift() {
    MaxPreStarArea.clear();
    hintPulse.stop();
    IsPlay = true;
    board::GroupLabels::removeMarkers(StarList);
    ShowMaxStarArea();
}

void CreateStar::ShowMaxStarArea() {
    const board::GameMode mode = board::GameMode::current(engine().prefs());
    // Reward markers need mode 2, a stored index of at least 5 and the cash-out flag. Otherwise a
    // null pointer is passed and the refresh goes on without a reward template.
    const bool markers = engine().prefs().getInt("index") > 4 && mode.mode2 && Voltrel::CashOut::CashOutManager::CashOutBool;
    MaxPreStarArea = board::GroupLabels::refresh(StarList, markers ? &Reward : nullptr);
    PlayShakeAnimation();
}

void CreateStar::PlayShakeAnimation() {
    // A refresh can also arrive from the end of the layout tween, after a tap has already cleared
    // IsPlay.
    if (!IsPlay) return;
    invoke(0.5, [this] {
        // A tap meanwhile cancels the pulse of this refresh.
        if (IsPlay) hintPulse.start(object(), MaxPreStarArea);
    });
}
