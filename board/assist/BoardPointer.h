// The tile a desktop player points at: under the mouse, or under the keyboard cursor once keys moved it last.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "board/Brixel_Cell.h"
#include "board/CreateStar.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

// Arrow keys move a cursor over the cells; Space or Enter presses the tile under it, 1, 2 and 3 the boosters,
// each exactly as a tap on the same spot would.
class KeyboardPlay : public engine::Component {
public:
    static inline engine::Ref<KeyboardPlay> instance;

    engine::Ref<CreateStar> Board;
    engine::Ref<engine::SceneObject> Cursor;                // shown once a key has moved it
    std::array<engine::Ref<engine::SceneObject>, 3> Boosters;  // hammer, swap, shuffle buttons
    int Row = 0, Col = 0;

    // True while the keys, not the mouse, were used last.
    bool leading() const;

protected:
    void onCreate() override { instance = this; }
    void onUpdate(double dt) override;
    void onLateUpdate(double dt) override;

private:
    void press(const engine::SceneObject& target);

    std::optional<std::uint64_t> _hoverMovesAtKey;
};

namespace board {

// The tile under the mouse or the keyboard cursor; null when neither points at one.
Brixel_Cell* pointedTile(CreateStar& board);
// True when something in front of the board (a page, an open list) takes a tap at `world`.
bool coveredAt(const CreateStar& board, engine::Vec2 world);
// Where cell (row, col) sits in the world: the board's group origin is the bottom-left cell's centre.
engine::Vec3 cellCentre(const CreateStar& board, int row, int col);

}  // namespace board
