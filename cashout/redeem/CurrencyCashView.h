// The account form of a redeem: an e-mail address and an account per currency, checked before they are stored;
// for BTC a confirmation panel and the exchange's sign-up page. Also serves the phone prize.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ListenerList.h"
#include "reward/store/QivItem.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace Voltrel::CashOut {

class CurrencyCashView : public engine::Component {
public:
    static constexpr const char* TAG = "<Voltrel> CurrencyLogin";
    static constexpr const char* kBadEMailTip = "Please enter a valid e-mail address.";
    static constexpr const char* kNoAccountTip = "Please enter your account.";

    engine::Ref<engine::Button> _redeemBtn, _closeBtn;
    engine::Ref<engine::InputField> _accountEMail1;  // e-mail
    engine::Ref<engine::InputField> _accountEMail2;  // account
    std::optional<QivNS::QivItem> _prizeItem;        // the tier being redeemed; none when the module has no such item
    std::string _currencyType;
    engine::Ref<engine::Image> _accountEMail1Img, _accountEMail2Img;
    engine::Ref<engine::SceneObject> _all;  // the form body
    int _moneyIndex = 0;
    engine::Ref<engine::SceneObject> _reconfirm;  // BTC confirmation panel
    engine::Ref<engine::Button> _reconfirmYesBtn, _reconfirmNoBtn;
    engine::Ref<engine::Text> _reconfirmAccount;
    bool _isIPhone12 = false;
    // The phone prize's order delivery (its panel lives in a higher layer): run when the phone details are saved.
    std::function<void()> StartOrderDelivery;

    // Prepares the form for tier `index` of `currency`; the caller then shows the form's object.
    void GetPrizeItem(const std::string& currency, int index);
    // Prepares the form for the phone prize: takes the phone's tier.
    void SetIPhone12PrizeItem();

    void OnClickRedeemBtn();
    // Both details already stored: fills the fields and hides the form at once, sending nothing.
    void OnClickRedeemBtn3();
    void OnClickCloseBtn();
    void OnClickRedeemBtn2() {}

    // Local part, "@", a dotted domain, no spaces.
    static bool IsEMail(std::string_view text);
    static bool IsAccount(std::string_view text);
    // Whether both details of `currency` are stored.
    bool HasDetails(const std::string& currency) const;

    // Runs after valid details were stored (for BTC once the player confirmed them).
    engine::ListenerList<>& saved() { return _saved; }

protected:
    void onCreate() override;
    void onEnable() override;

private:
    void fillFields();
    bool checkField(const engine::Ref<engine::InputField>& field, const engine::Ref<engine::Image>& background,
                    bool (*valid)(std::string_view));
    void finish();
    void onReconfirmYes();
    void onReconfirmNo();

    engine::ListenerList<> _saved;
    engine::Logger _log{TAG};
};

}  // namespace Voltrel::CashOut
