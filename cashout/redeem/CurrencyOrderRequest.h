// Phase two of a redeem: the order queue, 80 videos within 3 days of its start.
#pragma once

#include <optional>
#include <string>

#include "cashout/redeem/TierState.h"
#include "engine/core/DeviceClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace ToolUtil {
class LanguageTool;
}

namespace Voltrel::CashOut {

class CurrencyOrderRequest : public engine::Component {
public:
    static constexpr std::chrono::hours kQueueLength{72};

    bool _isOrderTime = false;
    std::optional<engine::LocalTime> _orderLastTime;
    engine::Ref<engine::Text> _orderText, _timeText, _adText;
    std::string _currencyType;
    int _moneyIndex = 0;
    float _adTarget = 0;
    engine::Ref<engine::Image> _adBar;
    engine::Ref<ToolUtil::LanguageTool> Tool;

    // True while the queue of tier (c, i) runs; starts it now when it has no start. An expired queue is cleared.
    bool Init(const std::string& c, int i);
    // One completed video for tier (c, i); the 80th marks the queue complete ("9").
    void AddOrderAD(const std::string& c, int i);

protected:
    void onEnable() override;
    void onUpdate(double dt) override;

private:
    void showCount(int count);
    void expire(TierState& tier);
};

}  // namespace Voltrel::CashOut
