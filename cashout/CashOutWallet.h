// The HUD's balance icons (PayPal, Amazon, BTC): each shows its balance as the wallet formats it, re-read on
// every "RefreshCash".
#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/messaging/MessageEntity.h"

namespace engine {
class Text;
}

namespace Voltrel::CashOut {

class CashOutWallet : public engine::Component {
public:
    static constexpr std::array<const char*, 3> kCurrencies{"PayPal", "Amazon", "BTC"};

    std::array<engine::Ref<engine::Text>, 3> BalanceTexts;

    // The balance text of a currency as the wallet shows it: "$" and two decimals, BTC with eight.
    static std::string BalanceText(const std::string& currency);
    void Refresh(const MessageEntity* = nullptr);

protected:
    void onCreate() override;
    void onEnable() override;
    void onDestroy() override;
};

}  // namespace Voltrel::CashOut
