// Tile behaviour: tap hand-off to its board, popping, and moves that keep the board's grid in step.
#include "board/Brixel_Cell.h"

#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"

// Turns taps, swaps, slides and pops of one tile into movement and notifications, leaving the
// board to react through tapped, lifted, landed and popped. Running moves are kept in `tween` so
// that Destroy can stop them. Callbacks hold a reference to the tile and test it, because a click
// or a finished move may arrive after the tile is gone.
void Brixel_Cell::onCreate() {
    if (!StarButton) StarButton = object().component<engine::Button>();
    if (StarButton) StarButton->clicked().add([self = engine::Ref<Brixel_Cell>(this)] {
            if (self) self->OnClickStar();
        });
}

void Brixel_Cell::OnClickStar() { tapped.notify(*this); }

void Brixel_Cell::ExchangePos(engine::Vec3 position) {
    // Stays true until the tile arrives, so it tells whether a swap is still under way.
    OpenExchange = true;
    ExchangeVector3 = position;
    // A tile already within 0.01 of its goal is placed directly and the flag drops in the same
    // call.
    if (engine::distance(object().worldPosition(), position) > 0.01f) {
        tween.push_back(engine::moveWorld(object(), position, 0.1).whenDone([self = engine::Ref<Brixel_Cell>(this)] {
            if (self) self->OpenExchange = false;
        }));
        return;
    }
    object().setWorldPosition(position);
    OpenExchange = false;
}

void Brixel_Cell::Destroy() {
    for (auto& running : tween) running.stop();
    tween.clear();
    // Read before the object is destroyed, so that popped can report where the tile stood.
    const engine::Vec3 at = object().worldPosition();
    engine::Engine& engine = this->engine();
    engine.tweens().stopTweensOf(object());
    engine.destroy(object());
    popped.notify(*this, at);
}

namespace {

// The fields a move along one axis works on: the cell coordinate, the pending distance and the in-progress flag.
struct AxisFields {
    // These are references, so writing through them changes the tile itself and one slide routine
    // serves both axes.
    int& cell;
    int& pending;
    bool& moving;
};

AxisFields fieldsOf(Brixel_Cell& tile, engine::Axis axis) {
    if (axis == engine::Axis::Y) return {tile.Row, tile.MoveDownCount, tile.openMoveDown};
    return {tile.Colum, tile.MoveLeftCount, tile.openMoveLeft};
}

}  // namespace

void Brixel_Cell::slide(engine::Axis axis) {
    AxisFields fields = fieldsOf(*this, axis);
    // Sent before the cell changes, so listeners still see the cell being left.
    lifted.notify(*this);
    // A tile in row 5 with 2 pending gets row 3 at once, and the move then heads for 3 times
    // StarWidth.
    fields.cell -= fields.pending;
    fields.moving = true;
    tween.push_back(engine::moveLocal(object(), axis, StarWidth * static_cast<float>(fields.cell), MoveSpeed)
                        .withEase(MoveEase)
                        .whenDone([self = engine::Ref<Brixel_Cell>(this), axis] {
                            if (!self) return;
                            // The fields are looked up again after the check, as references taken
                            // at the start would dangle if the tile had been destroyed.
                            AxisFields landed = fieldsOf(*self, axis);
                            landed.pending = 0;
                            // Sets the moved axis to the exact multiple of StarWidth, so rounding
                            // cannot build up over many slides; the other axis keeps its value.
                            engine::Vec3 p = self->object().localPosition();
                            (axis == engine::Axis::Y ? p.y : p.x) = self->StarWidth * static_cast<float>(landed.cell);
                            self->object().setLocalPosition(p);
                            landed.moving = false;
                            // Comes last, so listeners find the distance cleared and the flag
                            // down. The local `landed` hides the member of that name, hence
                            // self->.
                            self->landed.notify(*self);
                        }));
}
