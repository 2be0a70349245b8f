// The wallet bar: the PayPal, Amazon and BTC balances, each a button to its page, and the sign-in button.
#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Voltrel::CashOut {

class CashOutView : public engine::Component {
public:
    static constexpr const char* TAG = "<Voltrel> CashOutView ";

    engine::Ref<engine::Button> _paypalBtn, _amazonBtn, _signBtn, _btcBtn;
    engine::Ref<engine::Text> _usdText, _amazonText, _btcText;
    double _usd = 0, _amazon = 0, _btc = 0;

    // The balance as the bar shows it: "$" (smaller) and two decimals, BTC with eight.
    static std::string BalanceText(const std::string& currency);
    void Refresh(const MessageEntity* = nullptr);

protected:
    void onCreate() override;
    void onEnable() override;
    void onDestroy() override;

private:
    engine::Logger _log{TAG};
    Subscriptions _messages;
};

}  // namespace Voltrel::CashOut
