// The banknote's drift: it slows and turns back up every few seconds, swings sideways every 15 s and starts over
// once it has fallen below the screen.
#include "cashout/CurrencyFlyCash.h"

#include <algorithm>

#include "ads/CAd.h"
#include "cashout/CashOutInstance.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameDemand.h"
#include "engine/ui/Button.h"
#include "services/audio/MusicUtil.h"
#include "services/ui/TipsView.h"

namespace Voltrel::CashOut {

namespace {
constexpr float kBottom = -1500;
constexpr float kSlowSpeed = 50;
}  // namespace

void CurrencyFlyCash::onCreate() {
    // Position and speed are saved before any drift, because OnFlyCashBtn restores both on each
    // restart.
    _startPos = object().localPosition();
    _startSpeed = _speed;
    if (_flyCashBtn) _flyCashBtn->clicked().add(engine::callOn(*this, &CurrencyFlyCash::OnTap));
}

void CurrencyFlyCash::onEnable() { OnFlyCashBtn(); }

void CurrencyFlyCash::onDisable() {
    // Gives the frame hold back when the note is hidden in mid-drift; the pending start is
    // cancelled as well, and onEnable schedules a new one.
    setMoving(false);
    cancelAllInvokes();
}

void CurrencyFlyCash::setMoving(bool moving) {
    _isMove = moving;
    // The drift changes the picture every frame outside the tweens, so the frame loop must keep drawing.
    if (moving == _holdingFrames) return;
    _holdingFrames = moving;
    auto& demand = engine().singleton<engine::FrameDemand>();
    if (moving) demand.hold();
    else demand.release();
}

void CurrencyFlyCash::onUpdate(double dt) {
    if (!_isMove) return;
    const float t = static_cast<float>(dt);
    // The tilt follows the signs of both directions: at {1, -2} it turns by -20 degrees per
    // second, so it reaches the -10 limit after half a second.
    _rotateZ = std::clamp(_rotateZ + t * _rotateSpeed * (_dir.y * _dir.x * 10), -10.0f, 10.0f);
    object().setLocalRotation(_rotateZ);
    object().setLocalPosition(object().localPosition() + _dir * (_speed * t));
    _yTime -= t;
    _XTime -= t;
    // _yTime stays negative while the note brakes, so this branch repeats each frame until the
    // speed is down to kSlowSpeed. Only then are a new interval drawn and the vertical direction
    // turned; the branch below then regains the starting speed.
    if (_yTime < 0) {
        if (_speed > kSlowSpeed) {
            _speed = std::max(kSlowSpeed, _speed - kSlowSpeed * t);
        } else {
            _yTime = static_cast<float>(engine().random().range(3, 5));
            // Falling at -2 becomes rising at 1, and rising at 1 becomes falling at -2. Falling is
            // twice as steep, so the note sinks overall and finally reaches kBottom.
            _dir.y *= _dir.y < 0 ? -0.5f : -2.0f;
        }
    } else if (_speed < _startSpeed) {
        _speed = std::min(_startSpeed, _speed + kSlowSpeed * t);
    }
    if (_XTime < 0) {
        _XTime = 15;
        _dir.x = -_dir.x;
    }
    if (object().localPosition().y < kBottom) OnFlyCashBtn();
}

void CurrencyFlyCash::OnTap() {
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn");
    // The component may be gone when the ad reports back, so each callback tests the reference
    // before restarting the note. The reward view opens either way, as it does not depend on this
    // object.
    engine::Ref<CurrencyFlyCash> self(this);
    Voltrel::Ad::CAd::Ad().ShowRewardAd(
        "PayPal", "FlyPP",
        [self] {
            CashOutInstance::Instance().OpenRecvieView("PayPal", "FlyPP");
            if (self) self->OnFlyCashBtn();
        },
        [self] {
            ToolUtil::TipsView::OpenTipsView("Skip ads, lose rewards.");
            if (self) self->OnFlyCashBtn();
        },
        [self] {
            ToolUtil::TipsView::OpenTipsView("Ad is not ready yet, please try again later.");
            if (self) self->OnFlyCashBtn();
        });
}

void CurrencyFlyCash::OnFlyCashBtn() {
    _yTime = 5;
    _XTime = 15;
    setMoving(false);
    _dir = {1, -2, 0};
    _speed = _startSpeed;
    object().setLocalPosition(_startPos);
    // Drops an earlier pending start before scheduling the next, so a restart during the rest
    // cannot leave two of them running.
    cancelAllInvokes();
    invoke(_time, [this] {
        if (isActiveAndEnabled()) setMoving(true);
    });
}

}  // namespace Voltrel::CashOut
