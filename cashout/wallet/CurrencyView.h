// One currency page (PayPal, Amazon or BTC): the balance, for BTC its value in US dollars, the tier list, the
// conditions view and the account form; it routes tier taps into the redeem state machine.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"
#include "services/price/BtcPriceAnswer.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Voltrel::CashOut {

class CurrencyCashView;
class CurrencyConditionView;
class NewCurrencyTypeView;

class CurrencyView : public engine::Component {
public:
    static constexpr const char* TAG = "<Voltrel>  CurrencyView";
    static constexpr double kPriceRetry = 4;

    enum class CashOutCurrency { Currency_USD = 0, Currency_Amazon = 1, Currency_BTC = 2 };

    CashOutCurrency _cashOutCurrency = CashOutCurrency::Currency_USD;
    engine::Ref<NewCurrencyTypeView> _currency1;
    engine::Ref<CurrencyConditionView> _currency2;
    engine::Ref<CurrencyCashView> _currencyLogin;
    // The BTC page's PayPal account form for the exchange, which stores the details and sends nothing.
    engine::Ref<CurrencyCashView> _exchangeLogin;
    engine::Ref<engine::Text> _myCashText, _usdText;
    double _myCash = 0;
    std::string _currencyType;
    int _moneyIndex = 0;
    std::string url;  // price service address; from the settings when empty
    engine::Ref<engine::Button> _adBtn;

    // The currency named by the page's selector.
    std::string SelectedCurrency() const;
    void InitCash();
    void GetAllCurrencys();
    void UsConversion();
    void CurrencyIsUnlocking(int index);
    void AddOrderAD(int index);

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void listen();
    void tapTier(int index);
    void onPrice(const price::BtcPriceAnswer& answer);
    void retryPrice();
    void OnClickCurrencyBtn(const MessageEntity*);
    void OnClickRedeemBtn(const MessageEntity*);
    void OnOpenCurrencyConditionView(const MessageEntity*);
    void OnCurrencyIsUnlocking(const MessageEntity*);
    void OnCloseCurrency(const MessageEntity*);
    void OnRefreshCash(const MessageEntity*);

    // The page's own account form was opened for `_moneyIndex`; cleared when the page hides.
    bool _awaitingDetails = false;
    bool _priceAsked = false;
    std::optional<engine::TimerId> _priceRetry;
    engine::Logger _log{TAG};
    Voltrel::Subscriptions _messages;
};

}  // namespace Voltrel::CashOut
