// One tile of the board: where it stands, its colour, its pop and its fall and slide moves.
#pragma once

#include <vector>

#include "board/model/StarColor.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListenerList.h"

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
    engine::Ease MoveEase = engine::Ease::OutQuad;

    // What the tile tells the board that made it: a tap (the board resolves it), leaving its cell for a move and
    // landing in the new one, and its pop at a world position.
    engine::ListenerList<Brixel_Cell&> tapped;
    engine::ListenerList<const Brixel_Cell&> lifted;
    engine::ListenerList<const Brixel_Cell&> landed;
    engine::ListenerList<const Brixel_Cell&, engine::Vec3> popped;

    void OnClickStar();
    // Pops the tile at once with its burst.
    void Destroy();
    // The pending fall of MoveDownCount rows, and the pending slide of MoveLeftCount columns.
    void OpenMoveDown() { slide(engine::Axis::Y); }
    void OpenMoveleft() { slide(engine::Axis::X); }
    // The swap move: to `position` (world) over 0.1 s, or at once when it is already there.
    void ExchangePos(engine::Vec3 position);

protected:
    void onCreate() override;

private:
    // One move along `axis` (Y: down by MoveDownCount rows, X: left by MoveLeftCount columns) over MoveSpeed,
    // told as it leaves its cell and as it lands.
    void slide(engine::Axis axis);
};
