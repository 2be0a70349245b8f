// Tiles are made from the colour templates under the board container, one grid cell each, and handed their board.
#include "board/TileField.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "board/GameMode.h"
#include "board/model/LevelFile.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"

namespace board {
namespace {

// Every level load uses the same level file: it is read and parsed once a run, not from disk at each load.
struct ParsedLevelFiles {
    // The transparent comparison lets a lookup by string_view work without building a string
    // first.
    std::map<std::string, LevelFile, std::less<>> byPath;
};

}  // namespace

// The mode is looked up at every call, so tile listeners write to the grid of the mode current
// when the event fires, not of the mode the tile was made in.
BoardGrid& TileField::activeGrid() { return GameMode::current(_owner.engine().prefs()).mode2 ? map : Scence1map; }

// `color` must be a valid index into AllColorStars, and its template must carry a Brixel_Cell,
// since neither is checked. Columns run along x and rows along y: row 2, column 5 lands at (5 *
// kPitch, 2 * kPitch).
Brixel_Cell& TileField::addTile(int color, int row, int col) {
    engine::SceneObject& object = _owner.engine().instantiate(AllColorStars[static_cast<size_t>(color)], *StarGroup);
    object.setLocalPosition({static_cast<float>(col) * kPitch, static_cast<float>(row) * kPitch, 0});
    Brixel_Cell* tile = object.component<Brixel_Cell>();
    tile->Row = row;
    tile->Colum = col;
    tile->MoveEase = Popease;
    // The listeners outlive neither the board nor this field, which the board holds.
    const engine::Ref<engine::Component> owner(&_owner);
    // onTap is tested at each tap, so it may be set or replaced after the tiles are made.
    tile->tapped.add([this, owner](Brixel_Cell& tapped) {
        if (owner && onTap) onTap(tapped);
    });
    // This clears whichever cell Row and Colum name when the event fires, so they must still hold
    // the old cell. A tile must also lift before another lands in its cell, or the late lift would
    // wipe the newcomer's colour.
    tile->lifted.add([this, owner](const Brixel_Cell& moving) {
        if (owner) activeGrid().set(moving.Row, moving.Colum, -1);
    });
    tile->landed.add([this, owner](const Brixel_Cell& moved) {
        if (owner) activeGrid().set(moved.Row, moved.Colum, static_cast<int>(moved.starColor));
    });
    tile->popped.add([this, owner](const Brixel_Cell& gone, engine::Vec3 at) {
        if (owner) popped(gone, at);
    });
    StarList.emplace_back(tile);
    // The grid takes the colour the made tile carries rather than the `color` argument, as the
    // landing listener and rewriteGridFromTiles() do.
    activeGrid().set(row, col, static_cast<int>(tile->starColor));
    return *tile;
}

void TileField::popped(const Brixel_Cell& tile, engine::Vec3 at) {
    // The pause is set before the burst is looked at, so pops are paced even for a tile without
    // one. Neither the grid nor StarList is touched here; a destroyed tile's entry stays until
    // prune().
    StarIsDestroy = false;
    engine::Engine& engine = _owner.engine();
    if (busrt_starGroup && tile.busrt_star) {
        engine::SceneObject& burst = engine.instantiate(tile.busrt_star, *busrt_starGroup);
        burst.setWorldPosition({at.x, at.y, at.z - 10});
        engine.destroy(burst, 0.5);
    }
    _owner.invoke(0.1, [this, owner = engine::Ref<engine::Component>(&_owner)] {
        if (owner) StarIsDestroy = true;
    });
}

// Tiles are appended and older ones are neither destroyed nor dropped from StarList, so the caller
// must clear a previous board first.
void TileField::build(const BoardGrid& grid) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            if (grid.at(r, c) < 0) activeGrid().set(r, c, grid.at(r, c));
            else addTile(grid.at(r, c), r, c);
        }
}

void TileField::buildRandom() { build(randomBoard(_owner.engine().random(), difficulty)); }

// The first request for a path reads and parses the file, and later ones take the parsed copy from
// the engine-wide singleton. A missing file is not remembered, so each request for it looks again
// and logs again.
std::optional<BoardGrid> TileField::fileBoard(int index, const char* path) {
    auto& parsed = _owner.engine().singleton<ParsedLevelFiles>().byPath;
    auto file = parsed.find(std::string_view(path));
    if (file == parsed.end()) {
        const auto text = engine::Resources::of(_owner.engine()).text(path);
        if (!text) {
            _log.line("level file ", path, " is missing; a random board stands in");
            return std::nullopt;
        }
        file = parsed.try_emplace(path, *text).first;
    }
    return file->second.board(index);
}

// Each tile in turn swaps with a pick from the whole list, so a tile may move several times or
// draw itself and stay. The references are used unchecked: run prune() first if tiles may have
// been destroyed.
void TileField::scramble() {
    auto& random = _owner.engine().random();
    const int n = static_cast<int>(StarList.size());
    for (int i = 0; i < n; ++i) {
        Brixel_Cell& a = *StarList[static_cast<size_t>(i)];
        Brixel_Cell& b = *StarList[static_cast<size_t>(random.range(0, n))];
        std::swap(a.Row, b.Row);
        std::swap(a.Colum, b.Colum);
        // Cell and position are swapped together, so each tile still stands where its Row and
        // Colum say. No lifted or landed event is fired for this, hence the grid rewrite at the
        // end.
        const engine::Vec3 at = a.object().localPosition();
        a.object().setLocalPosition(b.object().localPosition());
        b.object().setLocalPosition(at);
    }
    rewriteGridFromTiles();
}

void TileField::rewriteGridFromTiles() {
    BoardGrid& grid = activeGrid();
    // Everything is emptied first because the tiles only write their own cells. Any other negative
    // hole value from build() becomes -1 here.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) grid.set(r, c, -1);
    for (const auto& tile : StarList) grid.set(tile->Row, tile->Colum, static_cast<int>(tile->starColor));
}

void TileField::prune() {
    std::erase_if(StarList, [](const auto& tile) { return !tile; });
}

TileSpots TileField::spotsOf(const std::vector<engine::Ref<Brixel_Cell>>& tiles) {
    TileSpots spots;
    for (const auto& tile : tiles)
        if (tile) spots.push_back({tile->Row, tile->Colum, static_cast<int>(tile->starColor)});
    return spots;
}

// The search goes by the tiles' own Row and Colum, not the grid, and skips destroyed entries, so
// it works before prune() too.
Brixel_Cell* TileField::TileAt(int row, int col) const {
    for (const auto& tile : StarList)
        if (tile && tile->Row == row && tile->Colum == col) return tile.get();
    return nullptr;
}

}  // namespace board
