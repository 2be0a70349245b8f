// What a tile asks of the board that made it: where its tap goes, the grid kept in step with its moves, the ease
// of those moves and the pacing of its pop.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/tween/Easing.h"

class Brixel_Cell;

namespace board {

class TileHost : public engine::Component {
public:
    virtual void tileTapped(Brixel_Cell& tile) = 0;
    // The tile leaves its cell for a move, and lands in its new one.
    virtual void tileLifted(const Brixel_Cell& tile) = 0;
    virtual void tileLanded(const Brixel_Cell& tile) = 0;
    virtual engine::Ease tileEase() const = 0;
    // The tile has just popped at `at` (world): its burst `burst` shows and the next pop of a group waits a gap.
    virtual void tilePopped(const engine::Template& burst, engine::Vec3 at) = 0;
    // The pop pacing is released at once.
    virtual void popPaced() = 0;
};

}  // namespace board
