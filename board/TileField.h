// The tiles on the board and their grids: building a board from a grid, a level file or at random, and finding
// the tile at a cell.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "board/Brixel_Cell.h"
#include "board/model/BoardGrid.h"
#include "board/model/RandomBoard.h"
#include "board/model/TileSpot.h"
#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace board {

class TileHost;

class TileField {
public:
    explicit TileField(TileHost& host) : _host(host) {}

    // Set by the scene layout.
    std::array<engine::Template, kColorCount> AllColorStars;
    engine::Ref<engine::SceneObject> StarGroup;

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

    TileHost& _host;
    engine::Logger _log{"CreateStar"};
};

}  // namespace board
