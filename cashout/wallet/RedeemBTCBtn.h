// The BTC exchange block at the end of the BTC page: trades PayPal tier Index + 3 for a fixed BTC reward.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "reward/rules/CanShowResult.h"
#include "reward/store/QivItem.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Voltrel::CashOut {

class RedeemBTCBtn : public engine::Component {
public:
    static constexpr const char* TAG = "<Voltrel> RedeemBTCBtn";

    int Index = 0;  // which exchange offer: PayPal tier Index + 3 for "ExBT" + Index
    engine::Ref<engine::Button> _redeemBtn;
    engine::Ref<engine::Text> _redeemText;  // price in PayPal
    engine::Ref<engine::Text> _BTCText;     // BTC amount
    std::string _currencyType = "BTC";

    void OnClickRedeemBtn();
    // The PayPal tier this block trades; none when the reward module has too few.
    std::optional<QivNS::QivItem> PayPalTier() const;

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate(double dt) override;

private:
    QivNS::CanShowResult _offer;
    engine::Logger _log{TAG};
};

}  // namespace Voltrel::CashOut
