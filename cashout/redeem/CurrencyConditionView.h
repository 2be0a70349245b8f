// The redeem conditions view: walks a tier through its state machine (idle, phase one, queue, queue complete,
// redeemed) on taps and after every paid video, and shows the count-down, the queue panel and the video bar.
#pragma once

#include <optional>
#include <string>

#include "cashout/redeem/TierState.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "reward/store/QivItem.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Voltrel::CashOut {

class CurrencyCountDown;
class CurrencyOrderRequest;
class CurrencyProgressbar;

class CurrencyConditionView : public engine::Component {
public:
    static constexpr const char* TAG = "<Voltrel>";
    static constexpr const char* kShowAdNumber = "show_ad_number";

    engine::Ref<engine::Text> _currencyMoney;
    engine::Ref<engine::Button> _redeemBtn, _closeBtn;
    engine::Ref<engine::Text> _myCashText;
    engine::Ref<CurrencyProgressbar> _progressbar;  // the template bar; its parent holds the bars
    // Builds a further bar like the template (the phone variant shows one per condition).
    engine::Template _progressbarCopy;
    bool _isOnCilck = false;
    bool _IPhoneBool = false;
    engine::Ref<CurrencyCountDown> _currencyCountDown;
    engine::Ref<CurrencyOrderRequest> _orderRequest;
    engine::Ref<engine::Button> _adBtn;
    engine::Ref<engine::Text> _lookADText;

    // A tap on tier i of c; true asks the caller to rebuild its tier list.
    bool SetCurrencyMoney(const std::string& c, int i);
    // Re-check of a tier whose request the server accepted (R = 2), after every paid video and page rebuild.
    void SetCurrencyMoney2(const std::string& c, int i);
    bool TemporaryCurrencyMoney(const std::string& c, int i);
    void TemporaryCurrencyMoney2(const std::string& c, int i);
    void AddOrderAD(const std::string& c, int i);
    void InitCurrencyCountDown();
    // Fills the bars of tier 0 of c: one per condition for the phone prize, else the balance bar.
    void SetCurrencyMoney1(const std::string& c, int i);

    void OnClickRedeemBtn();
    void OnClickCloseBtn();

protected:
    void onCreate() override;
    void onEnable() override;

private:
    void showCountDown(bool shown);
    void showQueue(bool shown);
    void hide();
    void removeExtraBars();
    // Taps' shared opening: the queue, the phase-one expiry and the stored details. False: the tap ends here.
    bool openTier(TierState& tier);
    bool conditionsMet(const QivNS::QivItem& item, const std::string& stamp, bool touchOnClick);
    void redeemed(TierState& tier);
    // Queue complete ("9"): redeemed, and the tier buttons lock a moment later.
    void completeQueue(TierState& tier);
    // The re-check steps both tier kinds share (queue running, phase one expired, queue complete, no stamp):
    // true when the tier needs nothing more now.
    bool recheckDone(TierState& tier);
    // Without stored account details the account form is asked for and this view closes: true then.
    bool askForMissingDetails(const std::string& c);
    // The server accepted the request the tap sent: the tap's check runs again, now that R is 2.
    void onAccepted(const std::string& c, int i);
    void showBalance(const std::string& c);

    engine::Logger _log{TAG};
};

}  // namespace Voltrel::CashOut
