// Rolling counter: stepping towards the target and the per-digit roll animation.
#include "services/counters/JumpingNumberTextComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"

namespace ToolUtil {

namespace {

// Counts a shown number towards a target in equal steps, rolling the digits that change. Change()
// works out the step size and starts a routine, which advances the number and hands it to
// SetNumber() until the target is reached. Each digit place has a visible and a standby text that
// trade roles after a roll, so the two lists must match by index.
struct LastJumpingNumber {
    engine::Ref<JumpingNumberTextComponent> instance;
};

}  // namespace

JumpingNumberTextComponent* JumpingNumberTextComponent::Instance() {
    return engine::Engine::current().singleton<LastJumpingNumber>().instance.get();
}

void JumpingNumberTextComponent::onCreate() {
    engine().singleton<LastJumpingNumber>().instance = this;
    if (!_numbers.empty() && _numbers.front()) _numberSize = _numbers.front()->object().rectSize();
    _baselines.clear();
    // An empty slot still gets an entry, which keeps _baselines aligned with _numbers.
    for (const auto& slot : _numbers) _baselines.push_back(slot ? slot->object().localPosition() : engine::Vec3{});
}

void JumpingNumberTextComponent::setNumber(int value) {
    if (value != _toNumber) Change(_curNumber, value);
}

void JumpingNumberTextComponent::Change(int from, int to) {
    if (_isJumping && from == _fromNumber && to == _toNumber) return;
    const bool sameDirection = (to > from && _different > 0) || (to < from && _different < 0);
    // A change that carries on from the running target in the same direction keeps the progress:
    // at 40 on the way from 0 to 100, Change(100, 150) continues from 40, with the difference
    // measured from 0.
    if (!(_isJumping && from == _toNumber && sameDirection)) {
        _curNumber = from;
        _fromNumber = from;
    }
    _toNumber = to;
    _different = static_cast<float>(_toNumber - _fromNumber);
    // From 0 to 100 with the default times gives 100 * 0.05 / 1.5 = 3.33, rounded up to 4 per
    // step. Downwards, -3.33 becomes -3.
    _speed = static_cast<int>(std::ceil(static_cast<double>(_different) * _rollingDuration / _duration));
    // Small decreases round up to 0, which would never reach the target.
    if (_speed == 0) _speed = _different >= 0 ? 1 : -1;

    SetNumber(_curNumber, false);
    _isJumping = true;
    if (_routine) stopRoutine(_routine);
    _routine = startRoutine(stepping());
}

engine::Routine JumpingNumberTextComponent::stepping() {
    while (true) {
        _curNumber = _speed > 0 ? std::min(_curNumber + _speed, _toNumber) : std::max(_curNumber + _speed, _toNumber);
        SetNumber(_curNumber, true);
        if (_curNumber == _toNumber) {
            _isJumping = false;
            // Cleared before the callback, so a Change() made inside OnComplete does not stop the
            // routine it is running in.
            _routine = 0;
            if (OnComplete) OnComplete();
            co_return;
        }
        co_await engine::waitSeconds(_rollingDuration);
    }
}

void JumpingNumberTextComponent::finishDigitTweens() {
    for (auto& tween : _tweener) tween.finish();
    _tweener.clear();
}

void JumpingNumberTextComponent::SetNumber(int v, bool isTween) {
    std::string digits = std::to_string(v);
    std::reverse(digits.begin(), digits.end());
    const auto digitAt = [&](size_t slot) { return std::string(1, slot < digits.size() ? digits[slot] : '0'); };

    if (!isTween) {
        for (size_t i = 0; i < _numbers.size(); ++i)
            if (_numbers[i]) _numbers[i]->setText(digitAt(i));
        return;
    }
    // Ends the previous roll first, as its texts are about to be repositioned and reused.
    finishDigitTweens();
    const bool up = _different >= 0;
    const float height = _numberSize.y;
    for (size_t i = 0; i < _numbers.size() && i < _unactiveNumbers.size(); ++i) {
        engine::Text* visible = _numbers[i].get();
        engine::Text* standby = _unactiveNumbers[i].get();
        if (!visible || !standby) continue;
        const engine::Vec3 base = i < _baselines.size() ? _baselines[i] : visible->object().localPosition();
        standby->setText(digitAt(i));
        standby->object().setLocalPosition({base.x, base.y + (up ? -height : height), base.z});
        visible->object().setLocalPosition(base);
        if (standby->text() == visible->text()) continue;

        const double delay = static_cast<double>(i) * _delay;
        // The roll shrinks by its delay so the digits land together: slot 2 waits 0.016 s and
        // moves for 0.034 s.
        const double seconds = std::max(0.0, static_cast<double>(_rollingDuration) - delay);
        _tweener.push_back(engine::moveLocal(visible->object(), {base.x, base.y + (up ? height : -height), base.z}, seconds)
                               .withDelay(delay));
        _tweener.push_back(engine::moveLocal(standby->object(), base, seconds).withDelay(delay));
        // The incoming text is now the visible one, so the next step compares against the new
        // digit.
        std::swap(_numbers[i], _unactiveNumbers[i]);
    }
}

}  // namespace ToolUtil
