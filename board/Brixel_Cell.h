// One tile of the board: where it stands, its colour, its pop and its fall and slide moves.
#pragma once

#include <vector>

#include "board/TileHost.h"
#include "board/model/StarColor.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"

class Brixel_Cell : public engine::Component {
public:
    int Row = 0;
    int Colum = 0;
    StarColor starColor = StarColor::Blue;
    engine::Ref<engine::Button> StarButton;
    int MoveDownCount = 0;
    int MoveLeftCount = 0;
    bool openMoveDown = false;
    bool openMoveLeft = false;
    float MoveSpeed = 0.3f;
    float StarWidth = 44;  // the tile templates set the board pitch
    engine::Template busrt_star;
    engine::Template Box;  // selection marker of a booster
    bool OpenExchange = false;
    engine::Vec3 ExchangeVector3;
    std::vector<engine::TweenHandle> tween;
    bool IsClickSingle = true;
    engine::Ref<board::TileHost> host;  // the board that made the tile

    void OnClickStar();
    // Pops the tile at once with its burst.
    void Destroy();
    void DestroyStar();
    // The pending fall of MoveDownCount rows, and the pending slide of MoveLeftCount columns.
    void OpenMoveDown() { slide(engine::Axis::Y); }
    void OpenMoveleft() { slide(engine::Axis::X); }
    // The swap move: to `position` (world) over 0.1 s, or at once when it is already there.
    void ExchangePos(engine::Vec3 position);

protected:
    void onCreate() override;

private:
    // One move along `axis` (Y: down by MoveDownCount rows, X: left by MoveLeftCount columns) over MoveSpeed,
    // leaving -1 in the active grid where the tile stood and its colour where it lands.
    void slide(engine::Axis axis);
};
