// A number that counts towards its target in steps, each digit rolling in from below (or above) its slot.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"

namespace ToolUtil {

class JumpingNumberTextComponent : public engine::Component {
public:
    // The last one that woke in this engine.
    static JumpingNumberTextComponent* Instance();

    std::vector<engine::Ref<engine::Text>> _numbers;          // visible digit slots, ones digit first
    std::vector<engine::Ref<engine::Text>> _unactiveNumbers;  // standby slots that roll the next digit in
    float _duration = 1.5f;         // seconds a whole change should take
    float _rollingDuration = 0.05f; // seconds per step and per digit roll
    float _delay = 0.008f;          // extra start delay per digit slot
    std::function<void()> OnComplete;

    void Change(int from, int to);
    int number() const { return _toNumber; }
    void setNumber(int value);
    float duration() const { return _duration; }
    void setDuration(float value) { _duration = value; }
    float different() const { return _different; }
    int shown() const { return _curNumber; }
    int speed() const { return _speed; }
    bool isJumping() const { return _isJumping; }

    void SetNumber(int v, bool isTween);

protected:
    void onCreate() override;

private:
    engine::Routine stepping();
    void finishDigitTweens();

    int _speed = 0;
    engine::Vec2 _numberSize{};
    std::vector<engine::Vec3> _baselines;  // where each slot sits when it shows its digit
    int _curNumber = 0;
    int _fromNumber = 0;
    int _toNumber = 0;
    std::vector<engine::TweenHandle> _tweener;
    bool _isJumping = false;
    float _different = 0;
    engine::RoutineId _routine = 0;
};

}  // namespace ToolUtil
