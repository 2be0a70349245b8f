// The flying banknote: after a minute's rest it drifts over the screen; a tap offers a video for a PayPal reward.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
}

namespace Voltrel::CashOut {

class CurrencyFlyCash : public engine::Component {
public:
    engine::Vec3 _dir{1, -2, 0};
    float _speed = 120;
    float _rotateSpeed = 1;
    engine::Ref<engine::Button> _flyCashBtn;
    static constexpr float kRestSeconds = 60;
    float _time = kRestSeconds;  // rest before drifting

    // Back to the start, resting again.
    void OnFlyCashBtn();
    bool isMoving() const { return _isMove; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onUpdate(double dt) override;
    void onDisable() override;

private:
    void OnTap();
    void setMoving(bool moving);

    engine::Vec3 _startPos{};
    float _yTime = 5;
    float _XTime = 15;
    float _startSpeed = 0;
    float _rotateZ = 0;
    bool _isMove = false;
    bool _holdingFrames = false;
};

}  // namespace Voltrel::CashOut
