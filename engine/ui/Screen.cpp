// Letterboxing keeps the whole canvas, and the strip kept under it, visible and centred whatever the window's shape.
#include "engine/ui/Screen.h"

#include <algorithm>

namespace engine {

float Screen::scale() const { return std::min(_window.x / _reference.x, _window.y / (_reference.y + _bottomStrip)); }

Vec2 Screen::offset() const {
    const float s = scale();
    return {(_window.x - _reference.x * s) / 2, (_window.y - (_reference.y + _bottomStrip) * s) / 2};
}

Vec2 Screen::worldToScreen(Vec2 world) const {
    const float s = scale();
    const Vec2 o = offset();
    return {o.x + world.x * s, o.y + (_reference.y - world.y) * s};
}

Vec2 Screen::screenToWorld(Vec2 screen) const {
    const float s = scale();
    const Vec2 o = offset();
    return {(screen.x - o.x) / s, _reference.y - (screen.y - o.y) / s};
}

}  // namespace engine
