// Reward effects: a burst of coins that fly into a counter (taps are blocked until the last one lands) and a
// burst of ribbons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace ToolUtil {

struct CATool {
    static constexpr double EffectTime = 0.5;  // time unit of the coin burst
    static constexpr int kCoinCount = 50;
    static constexpr int kRibbonCount = 62;
    static constexpr int kRibbonCallAt = 22;

    // 50 coins with sprite `tex` burst from the middle of `parent` and fly into `target`; `call` runs when the
    // last has arrived.
    static void CreatorGoldEffect(engine::SceneObject& parent, const std::string& tex, std::function<void()> call,
                                  engine::SceneObject& target);
    // 62 pieces with random sprites of `tex`. Without a target they scatter and shrink away and `call` never runs;
    // with one they fly into it and `call` runs when the 22nd arrives.
    static void CreateRibbonEffect(engine::SceneObject& parent, const std::vector<std::string>& tex,
                                   std::function<void()> call, engine::SceneObject* target = nullptr);
};

}  // namespace ToolUtil
