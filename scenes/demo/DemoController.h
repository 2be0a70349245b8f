// Drives the demo scene: counts taps into a stored preference, bounces a tile, ticks a clock label.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace scenes {

class DemoController : public engine::Component {
public:
    static constexpr const char* kCounterKey = "DemoCounter";

    engine::Ref<engine::Text> CounterText;
    engine::Ref<engine::Text> ClockText;
    engine::Ref<engine::SceneObject> Tile;

    void OnCountButton();
    void OnAnimateButton();
    void OnResetButton();

protected:
    void onStart() override;

private:
    void showCounter();
    engine::Routine tickClock();

    bool _animating = false;
};

}  // namespace scenes
