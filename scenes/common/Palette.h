// The colours the scenes share: text ink, gold amounts and the dimming behind panels.
#pragma once

#include "engine/core/Math.h"

namespace scenes {

inline constexpr engine::Color kInk{0.24f, 0.2f, 0.35f, 1};
inline constexpr engine::Color kGold{1, 0.85f, 0.2f, 1};
// Behind the cash-out and feature screens.
inline constexpr engine::Color kDim{0, 0, 0, 0.6f};
// Behind the game's own panels (pause, level end, boosters).
inline constexpr engine::Color kPanelDim{0, 0, 0, 0.55f};

}  // namespace scenes
