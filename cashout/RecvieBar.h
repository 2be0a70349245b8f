// The progress bar on a receive card: how far the balance is from the currency's first redeem tier.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Voltrel::CashOut {

class RecvieBar : public engine::Component {
public:
    enum class CurrencyType { Currency_USD = 0, Currency_Amazon = 1, Currency_BTC = 2 };

    CurrencyType _cashOutCurrency = CurrencyType::Currency_USD;
    engine::Ref<engine::Image> Bar;
    engine::Ref<engine::Text> BarText;
    engine::Ref<engine::Text> CashText;

    double missing() const { return _value; }

protected:
    void onEnable() override;

private:
    double _value = 0;
};

}  // namespace Voltrel::CashOut
