// The light that turns behind a prize, 100° a second.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Voltrel::Engagement {

class CashOutRibbon : public engine::Component {
public:
    float _loadingZ = 0;

protected:
    void onUpdate(double dt) override {
        _loadingZ += 100 * static_cast<float>(dt);
        if (_loadingZ >= 360) _loadingZ -= 360;
        object().setLocalRotation(_loadingZ);
    }
};

}  // namespace Voltrel::Engagement
