// Boosters on the board's tiles: each move keeps the tiles' cells, the grid and the stored file places in step.
#include "board/BoardBoosters.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "board/BoardKeys.h"
#include "board/GameMode.h"
#include "board/model/ShuffleOrder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "services/audio/MusicUtil.h"

namespace board {

// Carries out the hammer, swap and shuffle on the tiles of a TileField. A tile's place is held
// three ways, as its Row and Colum, as the grid entry for that cell and as its position on screen,
// and each move here updates them together. PrePos links tiles to their file places: it is filled
// from a fresh board or from the store, and the first shuffle reads it. Later shuffles, or a first
// one without a complete PrePos, trade places among the tiles still standing.
engine::SceneObject& BoardBoosters::markTile(Brixel_Cell& tile) {
    engine::SceneObject& marker =
        tile.Box ? _owner.engine().instantiate(tile.Box, tile.object()) : tile.object().createChild("Box");
    marker.setLocalPosition({0, 0, 0});
    marker.setLocalScale({0.4f, 0.4f, 0});
    return marker;
}

// The marker goes under the tile and is not put in BoxList, so ClearBox does not remove it.
// Without a hammer template the tile is still marked, but the returned reference is empty.
engine::Ref<engine::SceneObject> BoardBoosters::raiseHammer(Brixel_Cell& tile) {
    markTile(tile);
    if (!martelo) return {};
    engine::SceneObject& made = _owner.engine().instantiate(martelo, _owner.object());
    const engine::Vec3 at = tile.object().worldPosition();
    made.setWorldPosition({at.x + 0.3f, at.y + 0.15f, at.z});
    return &made;
}

bool BoardBoosters::chooseForSwap(Brixel_Cell& tile) {
    BoxList.emplace_back(&markTile(tile));
    ExchangeStarList.emplace_back(&tile);
    return ExchangeStarList.size() == 2;
}

// Swaps the cell coordinates only; the caller moves the objects and rewrites the grid.
void BoardBoosters::ChangeInfo(Brixel_Cell& a, Brixel_Cell& b) {
    std::swap(a.Row, b.Row);
    std::swap(a.Colum, b.Colum);
}

bool BoardBoosters::swapChosen() {
    // A chosen tile may have been destroyed since it was picked, which leaves its reference empty.
    if (ExchangeStarList.size() < 2 || !ExchangeStarList[0] || !ExchangeStarList[1]) return false;
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("etfx_shoot_energy01", false);
    Brixel_Cell& a = *ExchangeStarList[0];
    Brixel_Cell& b = *ExchangeStarList[1];
    // Both positions are read before either tile moves, because ExchangePos can place a tile at
    // once.
    const engine::Vec3 atA = a.object().worldPosition(), atB = b.object().worldPosition();
    a.ExchangePos(atB);
    b.ExchangePos(atA);
    ChangeInfo(a, b);
    // The coordinates are already swapped here, so each tile writes its colour into its new cell.
    // With a from (2,3) and b from (5,1), a's colour goes to (5,1) and b's to (2,3).
    _tiles.activeGrid().set(a.Row, a.Colum, static_cast<int>(a.starColor));
    _tiles.activeGrid().set(b.Row, b.Colum, static_cast<int>(b.starColor));
    if (BoxList.size() > 1) ClearBox();
    OnclickButtonName.clear();
    ExchangeStarList.clear();
    return true;
}

void BoardBoosters::ClearBox() {
    for (const auto& marker : BoxList)
        if (marker) _owner.engine().destroy(*marker);
    BoxList.clear();
}

void BoardBoosters::recordFilePlaces() {
    // Takes the current cells as the file places, so it has to run before any tile moves.
    for (const auto& tile : _tiles.StarList) PrePos.push_back({tile, tile->Row, tile->Colum, tile->object().localPosition()});
}

void BoardBoosters::saveFileHomes() {
    auto& prefs = _owner.engine().prefs();
    // Only a mode-2 board whose first shuffle is still to come needs its tiles' file places after a resume.
    if (PrePos.empty() || prefs.getInt(BoardKeys::Level6Change) != 0 || !GameMode::current(prefs).mode2) {
        // Dropping the key keeps an older board's layout from being restored onto a later one.
        prefs.deleteKey(BoardKeys::MapFileHomes);
        return;
    }
    nlohmann::json homes = nlohmann::json::array();
    // Cells start at -1, and those whose tile has been popped stay that way.
    for (int r = 0; r < kRows; ++r) homes.push_back(std::vector<int>(kCols, -1));
    for (const auto& spot : PrePos)
        if (spot.tile && spot.tile->Row >= 0 && spot.tile->Row < kRows && spot.tile->Colum >= 0 && spot.tile->Colum < kCols)
            homes[static_cast<size_t>(spot.tile->Row)][static_cast<size_t>(spot.tile->Colum)] = spot.row * kCols + spot.col;
    prefs.setString(BoardKeys::MapFileHomes, homes.dump());
}

void BoardBoosters::restoreFileHomes() {
    auto& prefs = _owner.engine().prefs();
    if (prefs.getInt(BoardKeys::Level6Change) != 0 || !prefs.hasKey(BoardKeys::MapFileHomes)) return;
    // With exceptions off, malformed text gives a discarded value, which is not an array and so
    // fails the check below.
    const nlohmann::json homes = nlohmann::json::parse(prefs.getString(BoardKeys::MapFileHomes), nullptr, false);
    std::vector<FileSpot> spots;
    std::vector<bool> taken(static_cast<size_t>(kRows * kCols), false);
    bool sound = homes.is_array() && homes.size() == static_cast<size_t>(kRows);
    for (const auto& tile : _tiles.StarList) {
        if (!sound) break;
        const nlohmann::json& row = homes[static_cast<size_t>(tile->Row)];
        // A row of the wrong width yields a null value, which becomes -1 and rejects the whole
        // layout.
        const nlohmann::json& home =
            row.is_array() && row.size() == static_cast<size_t>(kCols) ? row[static_cast<size_t>(tile->Colum)] : nlohmann::json();
        const int at = home.is_number_integer() ? home.get<int>() : -1;
        // Two tiles may not claim the same file place, or the shuffle would stack them on one
        // cell.
        sound = at >= 0 && at < kRows * kCols && !taken[static_cast<size_t>(at)];
        if (!sound) break;
        taken[static_cast<size_t>(at)] = true;
        // Undoes the packing: 23 with ten columns gives row 2, column 3.
        const int r = at / kCols, c = at % kCols;
        spots.push_back({tile, r, c, {static_cast<float>(c) * kPitch, static_cast<float>(r) * kPitch, 0}});
    }
    if (!sound) {
        _log.line("the saved file places do not fit the saved board; the first shuffle gathers a colour instead");
        return;
    }
    // PrePos is replaced only once every tile has a valid place; a failed restore leaves it as it
    // was.
    PrePos = std::move(spots);
}

BoardBoosters::Shuffled BoardBoosters::shuffle(std::function<void()> settled) {
    auto& prefs = _owner.engine().prefs();
    if (prefs.getInt(BoardKeys::Level6Change) == 0) {
        // Set before the attempt, so the first shuffle counts as used even when it falls back to
        // gathering a colour. In that fallback `settled` is not called.
        prefs.setInt(BoardKeys::Level6Change, 1);
        if (restoreFileLayout(std::move(settled))) return Shuffled::ToFilePlaces;
        _log.line("no file layout was recorded for this board; the first shuffle gathers a colour instead");
    }
    gatherOneColour();
    return Shuffled::OneColourGathered;
}

// Finds a home for every tile before moving the first, so returning false leaves the board
// untouched. The pointers in `homes` point into PrePos, which must not change while they are in
// use.
bool BoardBoosters::restoreFileLayout(std::function<void()> settled) {
    auto& tiles = _tiles.StarList;
    std::vector<const FileSpot*> homes;
    for (const auto& tile : tiles) {
        const auto home = std::find_if(PrePos.begin(), PrePos.end(), [&](const FileSpot& spot) { return spot.tile == tile; });
        if (home == PrePos.end()) return false;
        homes.push_back(&*home);
    }
    // With no tiles there would be no last move to run `settled`.
    if (homes.empty()) return false;
    // Each tile goes back to its own place, so tiles popped before the shuffle cannot pull the others out of step.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        Brixel_Cell& tile = *tiles[i];
        tile.Row = homes[i]->row;
        tile.Colum = homes[i]->col;
        engine::TweenHandle move = engine::moveLocal(tile.object(), homes[i]->position, 0.1);
        // All moves take the same 0.1, so the last tile's move stands for the whole board. The
        // owner reference drops the callback if the board's component is gone by then.
        if (i + 1 == tiles.size())
            move.whenDone([owner = engine::Ref<engine::Component>(&_owner), settled] {
                if (owner && settled) settled();
            });
        tile.tween.push_back(move);
    }
    // Tiles can leave cells that no other tile takes, so the grid is rebuilt as a whole once every
    // tile has its new cell.
    _tiles.rewriteGridFromTiles();
    return true;
}

void BoardBoosters::gatherOneColour() {
    auto& tiles = _tiles.StarList;
    std::vector<int> colors;
    for (const auto& tile : tiles) colors.push_back(static_cast<int>(tile->starColor));
    const std::vector<std::size_t> order = ShuffleOrder::gather(colors, _owner.engine().random());
    struct Slot {
        int row, col;
        engine::Vec3 position;
    };
    // The places are copied first because the loop below overwrites Row and Colum as it goes.
    std::vector<Slot> slots;
    for (const auto& tile : tiles) slots.push_back({tile->Row, tile->Colum, tile->object().localPosition()});
    for (std::size_t k = 0; k < slots.size(); ++k) {
        // order[k] names the tile that moves into slot k: if order[0] is 7, tile 7 takes the place
        // tile 0 had. The order has to hold each tile index once, or two tiles would share a slot.
        Brixel_Cell& tile = *tiles[order[k]];
        tile.Row = slots[k].row;
        tile.Colum = slots[k].col;
        tile.tween.push_back(engine::moveLocal(tile.object(), {slots[k].position.x, slots[k].position.y, 0}, 0.1));
        // The tiles only trade the cells they already occupied, so empty cells need no rewriting.
        _tiles.activeGrid().set(slots[k].row, slots[k].col, static_cast<int>(tile.starColor));
    }
}

}  // namespace board
