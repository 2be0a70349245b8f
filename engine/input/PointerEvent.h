// Raw input handed in by a front end, in window pixels (origin top-left).
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    enum class Kind { Down, Up, Move };
    Kind kind;
    Vec2 screen;
};

}  // namespace engine
