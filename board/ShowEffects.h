// A glow that appears once a progress fill has passed a tenth of its length.
#pragma once

#include "engine/scene/Component.h"

class ShowEffects : public engine::Component {
public:
    static constexpr float kShowFrom = 0.1f;

protected:
    void onStart() override;
    void onUpdate(double dt) override;
};
