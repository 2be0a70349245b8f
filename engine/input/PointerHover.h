// Where the mouse rests without a button pressed (desktop) or where a script says it does; run-long.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class PointerHover {
public:
    // World position of the pointer; nothing while it is outside the window.
    const std::optional<Vec2>& world() const { return _world; }
    void set(std::optional<Vec2> world) {
        _world = world;
        ++_moves;
    }
    // Counts every move, so a reader can tell whether the mouse moved since it last looked.
    std::uint64_t moves() const { return _moves; }

private:
    std::optional<Vec2> _world;
    std::uint64_t _moves = 0;
};

}  // namespace engine
