// The end of a level: the leftover clearing of mode 2 with its bonus, the victory panel with its two diamond
// prizes (paid once per level), and the mark of a level won and not yet left.
#pragma once

#include "board/ScoreKeeper.h"
#include "board/TileField.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Easing.h"

class RewardScrppt;

namespace board {

class LevelEnd {
public:
    LevelEnd(engine::Component& owner, TileField& tiles, ScoreKeeper& scoring)
        : _owner(owner), _tiles(tiles), _scoring(scoring) {}

    // Set by the scene layout.
    engine::Ref<engine::SceneObject> VictoryPanel, Loss_Panel;
    engine::Ref<engine::SceneObject> MaskPanel1;  // blocks the board while the leftovers go

    static constexpr std::size_t kMostLeftoversWithBonus = 7;

    // A level of the current mode is won and not yet left.
    bool won() const;
    // Pops every tile left (20 points each when at most seven are left) and then shows the victory.
    engine::Routine clearLeftovers(engine::Ref<RewardScrppt> rewards, engine::Ease ease);
    // `ease` is the victory box's first scale-up.
    engine::Routine victory(engine::Ref<RewardScrppt> rewards, engine::Ease ease);

private:
    engine::Component& _owner;
    TileField& _tiles;
    ScoreKeeper& _scoring;
};

}  // namespace board
