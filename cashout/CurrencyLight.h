// A decorative light behind cash rewards: it sweeps across every few seconds, or pulses in place.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Voltrel::CashOut {

class CurrencyLight : public engine::Component {
public:
    float Time = 1.5f;     // sweep duration
    bool _isScale = false;  // pulse instead of sweep

protected:
    void onStart() override;

private:
    void sweep();
    void pulse();

    engine::Vec3 _startPos{};
};

}  // namespace Voltrel::CashOut
