// The sign-in panel: the seven-day PayPal sign-in and the Amazon online-time track side by side.
#pragma once

#include <array>
#include <chrono>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ui/UITemplate.h"

namespace Voltrel::Engagement {

class OnlineOften;

class SignView : public ToolUtil::UITemplate {
public:
    using Span = std::chrono::seconds;
    static constexpr int kDays = 7;
    static constexpr int kOnlineRewards = 4;
    static constexpr int kOnlineStepMinutes = 5;  // online time between two online rewards

    int Day = 0;  // whole days added to the current time before every day comparison (testing)
    std::array<engine::Ref<engine::Button>, kDays> _signBtns;
    std::array<engine::Ref<engine::SceneObject>, kDays> _locks;
    std::array<std::string, 2> _signImgs;  // [0] claimable now, [1] claimed
    engine::Ref<engine::Button> _claimBtn, _claimADBtn;
    engine::Ref<engine::SceneObject> _signBtn;
    engine::Ref<engine::Button> _amClaimBtn;
    engine::Ref<engine::Text> _orderText;
    engine::Ref<engine::Image> _barImg;
    engine::Ref<OnlineOften> _onlineOften;
    std::array<engine::Ref<engine::SceneObject>, kOnlineRewards> _amImg;

    void OnClickSignBtn() { object().setActive(true); }
    void RecvieComplete();

protected:
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

private:
    int DayDifference() const;
    void MarkClaimed(int index);
    void ClaimPressed(bool withVideo);
    void Claim(int day);
    void OnClaimed(int day);
    void CountDownStep();
    void AmClaimPressed();

    int _amIndex = 6;
    int _targetMins = 5;
    bool _isOrderTime = false;
    Span _orderTime{0};
    Span _targetTime{std::chrono::minutes{kOnlineStepMinutes}};
    Span _maxTime{std::chrono::minutes{20}};
    std::array<engine::TweenHandle, kOnlineRewards> _amPulse;
};

}  // namespace Voltrel::Engagement
