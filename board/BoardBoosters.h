// The board's half of the boosters: the booster in hand, the hammer over its chosen tile, the two tiles chosen
// for a swap with their markers, and the shuffle, whose first use puts a file board's tiles back in their file
// places (kept across a resume).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/Brixel_Cell.h"
#include "board/TileField.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace board {

class BoardBoosters {
public:
    BoardBoosters(engine::Component& owner, TileField& tiles) : _owner(owner), _tiles(tiles) {}

    engine::Template martelo;       // hammer graphic, set by the scene layout
    std::string OnclickButtonName;  // the booster in hand: "DestroyStarButton", "ExchangeStarButton" or none
    bool Isclick = true;            // hammer re-entry guard
    std::vector<engine::Ref<Brixel_Cell>> ExchangeStarList;  // tiles chosen for a swap
    std::vector<engine::Ref<engine::SceneObject>> BoxList;   // their selection markers
    // Where each tile of a file board was created (its row, column and local position), for the first shuffle.
    struct FileSpot {
        engine::Ref<Brixel_Cell> tile;
        int row = 0;
        int col = 0;
        engine::Vec3 position;
    };
    std::vector<FileSpot> PrePos;

    // The tile's marker, and the hammer graphic beside it (none without a template).
    engine::Ref<engine::SceneObject> raiseHammer(Brixel_Cell& tile);
    // Marks `tile` as chosen for the swap; true once two are chosen.
    bool chooseForSwap(Brixel_Cell& tile);
    // The two chosen tiles exchange places and cells and the choice ends; false, changing nothing, when the
    // choice was given up meanwhile.
    bool swapChosen();
    static void ChangeInfo(Brixel_Cell& a, Brixel_Cell& b);
    void ClearBox();

    // The file places of the tiles just built from a level file.
    void recordFilePlaces();
    // Stored beside the saved board while the first shuffle of a mode-2 board is still to come.
    void saveFileHomes();
    void restoreFileHomes();
    enum class Shuffled { ToFilePlaces, OneColourGathered };
    // The first shuffle puts the tiles back in their file places (`settled` runs once the last one is there)
    // when every tile has one; any other shuffle gathers a colour.
    Shuffled shuffle(std::function<void()> settled);

private:
    engine::SceneObject& markTile(Brixel_Cell& tile);
    bool restoreFileLayout(std::function<void()> settled);
    void gatherOneColour();

    engine::Component& _owner;
    TileField& _tiles;
    engine::Logger _log{"CreateStar"};  // the board's log lines keep the board controller's name
};

}  // namespace board
