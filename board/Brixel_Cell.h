// One tile of the board: where it stands, its colour, its pop and its fall and slide moves.
#pragma once

#include <vector>

#include "board/model/StarColor.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenHandle.h"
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
    engine::Template Box;
    std::vector<engine::TweenHandle> tween;
    bool IsClickSingle = true;

    void OnClickStar();
    // Pops the tile with its burst; the argument has no effect.
    void Destroy(double time);
    void DestroyStar();
    void OpenMoveDown();
    void OpenMoveleft();

protected:
    void onCreate() override;
};
