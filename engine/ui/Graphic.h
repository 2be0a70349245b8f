// Base of everything drawn in an object's rectangle; a graphic that catches taps stops them going beneath.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

class Outline;

class Graphic : public Component {
public:
    Color color() const { return _color; }
    void setColor(Color color) { _color = color; }
    float alpha() const { return _color.a; }
    void setAlpha(float alpha) { _color.a = alpha; }
    bool catchesTaps() const { return _catchesTaps; }
    void setCatchesTaps(bool catches) { _catchesTaps = catches; }
    // A multiplier over the colour that controls own (a button greys its graphic), leaving the colour to the game.
    Color tint() const { return _tint; }
    void setTint(Color tint) { _tint = tint; }
    // Colour times tint: what is actually drawn.
    Color drawColor() const;

    virtual void render(Renderer& renderer) const = 0;

protected:
    // The rectangle of the object in world space, as a quad following its rotation and scale.
    Quad worldQuad() const;
    // The enabled outline on the same object, if any; drawn as offset copies beneath the graphic.
    const Outline* outline() const;
    static Quad shifted(const Quad& quad, Vec2 offset);

private:
    Color _color{};
    Color _tint{};
    bool _catchesTaps = true;
};

// Implemented by controls that act on a tap (buttons, toggles); found by walking up from the graphic hit.
class TapHandler {
public:
    virtual ~TapHandler() = default;
    virtual void onTap() = 0;
};

// Implemented by what scrolls under a mouse wheel (lists); found like a tap's handler. `steps` > 0: the wheel
// turned up, towards the start of the content.
class WheelHandler {
public:
    virtual ~WheelHandler() = default;
    virtual void onWheel(float steps) = 0;
};

}  // namespace engine
