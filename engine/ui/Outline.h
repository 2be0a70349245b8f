// An outline behind a text or image: the graphic on the same object draws offset copies in this colour.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Outline : public Component {
public:
    Color color() const { return _color; }
    void setColor(Color color) { _color = color; }
    // How far the copies sit from the graphic, in world units along x and y.
    Vec2 distance() const { return _distance; }
    void setDistance(Vec2 distance) { _distance = distance; }

    // The four diagonal offsets the copies are drawn at.
    std::array<Vec2, 4> offsets() const;

private:
    Color _color{0, 0, 0, 0.5f};
    Vec2 _distance{2, 2};
};

}  // namespace engine
