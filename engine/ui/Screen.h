// Maps the portrait reference canvas (world units) to a window of any size, letterboxed.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    explicit Screen(Vec2 reference = {1080, 1920}) : _reference(reference), _window(reference) {}

    void setWindowSize(Vec2 window) { _window = window; }
    Vec2 windowSize() const { return _window; }
    Vec2 referenceSize() const { return _reference; }
    // A strip of this many world units kept under the canvas (a banner's place, shown or not): the window shows
    // world y from -strip to the canvas top, so the canvas never reaches into it, whatever the window's shape.
    void setBottomStrip(float units) { _bottomStrip = units > 0 ? units : 0; }
    float bottomStrip() const { return _bottomStrip; }
    // Window pixels per world unit.
    float scale() const;
    // Window position of the canvas's bottom-left corner's column and its top edge.
    Vec2 offset() const;

    // World: origin at the canvas's bottom-left, y up. Screen: window pixels, origin top-left, y down.
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;

private:
    Vec2 _reference;
    Vec2 _window;
    float _bottomStrip = 0;
};

}  // namespace engine
