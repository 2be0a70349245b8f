// The tiles on the board and their grids: building a board from a grid, a level file or at random, keeping the
// grid in step with the tiles' moves, their pop effects, and finding the tile at a cell.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "board/Brixel_Cell.h"
#include "board/model/BoardGrid.h"
#include "board/model/RandomBoard.h"
#include "board/model/TileSpot.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace board {

class TileField {
public:
    explicit TileField(engine::Component& owner) : _owner(owner) {}

    // Set by the scene layout.
    std::array<engine::Template, kColorCount> AllColorStars;
    engine::Ref<engine::SceneObject> StarGroup;
    engine::Ref<engine::SceneObject> busrt_starGroup;  // where a popped tile's burst shows
    engine::Ease Popease = engine::Ease::OutQuad;       // of the falls and slides

    // Where a tile's tap goes.
    std::function<void(Brixel_Cell&)> onTap;
    // False for 0.1 s after each pop: the next pop of a group waits a gap meanwhile.
    bool StarIsDestroy = true;

    std::vector<engine::Ref<Brixel_Cell>> StarList;
    BoardGrid map, Scence1map;  // the two modes' grids
    BoardGrid Currmap;          // the saved board, as restored
    BoardGrid StartMap;         // the file board, as read
    int difficulty = kDefaultDifficulty;

    // The grid of the mode "SwitchScenes" names right now.
    BoardGrid& activeGrid();
    // A tile for every cell of `grid` that holds a colour; the holes go into the active grid as they are.
    void build(const BoardGrid& grid);
    void buildRandom();
    // File board `index` of the level file at `path`, absent (with a log line) when the file is missing.
    std::optional<BoardGrid> fileBoard(int index, const char* path);
    // Every tile exchanges its cell and place with a random one; the grid then describes the tiles as shown.
    void scramble();
    void rewriteGridFromTiles();
    // Drops the tiles destroyed meanwhile from the list.
    void prune();

    // Where each tile of `tiles` stands, with its colour.
    static TileSpots spotsOf(const std::vector<engine::Ref<Brixel_Cell>>& tiles);
    // The tile standing at (row, col), if any.
    Brixel_Cell* TileAt(int row, int col) const;

private:
    Brixel_Cell& addTile(int color, int row, int col);
    void popped(const Brixel_Cell& tile, engine::Vec3 at);

    engine::Component& _owner;
    engine::Logger _log{"CreateStar"};  // the board's log lines keep the board controller's name
};

}  // namespace board
