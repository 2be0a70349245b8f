// The gift chest: offered for 20 counted seconds, hidden for 30, and so on; pays PayPal, BTC, Amazon in turn
// through the receive flow, the very first one without a video.
#pragma once

#include "engagement/common/CashOutBtn.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Voltrel::Engagement {

class CashOutChestBtn : public CashOutBtn {
public:
    static constexpr float kAwaitTime = 30;    // seconds hidden between offers
    static constexpr float kSustainTime = 20;  // counted seconds an offer stays

    float _awaitTime = kAwaitTime;
    float _sustainTime = kSustainTime;
    float _time = 0;  // seconds left of the current offer
    float _scale = 1;
    engine::Ref<engine::Text> _countDownText;
    engine::Ref<engine::Image> _filled;
    engine::Ref<engine::SceneObject> _chest;

    void IsCashOutBool(const MessageEntity* entity) override;
    void OnClick() override;
    void GiftChest();
    void CountDown();
    void SetAnim();
    void Finish();

protected:
    void OnStarted() override;

private:
    void wait();
    void stopCountDown();

    engine::TimerId _countDown = 0;
    engine::TimerId _next = 0;
};

}  // namespace Voltrel::Engagement
