// Diagonal copies give an even rim at small distances without a blur pass.
#include "engine/ui/Outline.h"

namespace engine {

std::array<Vec2, 4> Outline::offsets() const {
    const float x = _distance.x, y = _distance.y;
    return {{{x, y}, {-x, y}, {x, -y}, {-x, -y}}};
}

}  // namespace engine
