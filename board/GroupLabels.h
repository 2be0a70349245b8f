// Between moves: every tile's label shows the size of its group, groups of 5 to 10 tiles carry reward markers
// while those are on, and the first largest group is picked for the hint pulse.
#pragma once

#include <array>
#include <vector>

#include "board/Brixel_Cell.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace board {

struct GroupLabels {
    static constexpr const char* kMarkerTag = "None";

    // Labels `tiles` (board order) and, with `markers`, puts [0] on groups of 5-7 and [1] on groups of 8-10.
    // Returns the first largest group in scan order.
    static std::vector<engine::Ref<Brixel_Cell>> refresh(const std::vector<engine::Ref<Brixel_Cell>>& tiles,
                                                         const std::array<engine::Template, 2>* markers);
    // The tile's coin or marker, if it carries one.
    static engine::SceneObject* rewardChild(const Brixel_Cell& tile);
    static void removeMarkers(const std::vector<engine::Ref<Brixel_Cell>>& tiles);
};

}  // namespace board
