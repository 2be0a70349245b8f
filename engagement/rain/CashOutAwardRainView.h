// The award rain: a count-down 3, 2, 1, "GO!", then about 60 coins fall over about 6 s; each tapped coin pays a
// small Amazon amount at once, and the end offers a final Amazon reward through the receive flow.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"

namespace Voltrel::Engagement {

class CashOutAwardRainView;

// One falling coin: pays once per fall, and only while its rain is running.
class RainCoin : public engine::Component {
public:
    engine::Ref<CashOutAwardRainView> view;
    engine::TweenHandle fall;
    bool falling = false;
    void OnTap();
};

class CashOutAwardRainView : public engine::Component {
public:
    static constexpr int kPoolSize = 10;
    static constexpr double kCoinStep = 0.1;     // seconds between two coins
    // Budget spent per coin: what one frame at 60 a second takes, so every frame rate gets the same rain.
    static constexpr double kBudgetPerCoin = 10.0 / 60.0;

    engine::Ref<engine::Text> _reciprocal;
    engine::Vec2 CanvasSize{1080, 1920};
    engine::Ref<engine::SceneObject> _awardRain;   // coin template, hidden
    std::deque<engine::Ref<engine::SceneObject>> QueueRedpack;
    static constexpr float kRainBudget = 10;
    float _awardRainTime = kRainBudget;

    bool raining() const { return _raining; }
    int coinsMade() const { return _coinsMade; }
    int coinsDropped() const { return _coinsDropped; }  // in the current or last rain
    void Recycle(engine::SceneObject& coin);

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine CountDown();
    engine::Routine Rain();
    void Finish();
    engine::SceneObject& takeCoin();
    engine::SceneObject& makeCoin();

    std::vector<engine::Ref<engine::SceneObject>> _coins;
    bool _raining = false;
    int _coinsMade = 0;
    int _coinsDropped = 0;
};

}  // namespace Voltrel::Engagement
