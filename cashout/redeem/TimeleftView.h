// The 24-hour waiting panel in front of the first PayPal redeem: the PayPal button leads here until the player
// has collected the first tier's value or waited a day, and has entered PayPal details.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "reward/store/QivItem.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace engine {
class Button;
class PreferenceStore;
class Text;
}  // namespace engine

namespace Voltrel::CashOut {

class CashOutManager;
class CurrencyCashView;

class TimeleftView : public engine::Component {
public:
    engine::Ref<CurrencyCashView> PayPalLogin;
    engine::Ref<engine::Text> _nowTime, _moneyText, _myCashText;
    std::vector<QivNS::QivItem> _prizeItemList;
    double _myCash = 0;
    double _money = 0;  // value of the first PayPal tier; 0 when there is none
    engine::Ref<engine::SceneObject> _all;
    engine::Ref<CashOutManager> _CashOutManager;
    std::optional<engine::LocalTime> orgTime;  // end of the waiting period
    engine::Ref<engine::Button> _closeBtn, _exchangeBtn;

    void SaveStamp(CashOutManager& manager);
    void Init();
    // The balance covers the first tier.
    bool GetIsEnable();
    // The waiting day is over.
    bool GetIsTime();
    // The same from the stored start alone, for a PayPal page that opened without this panel; both mark the wait
    // over ("IsPayPalTimeleft" 1) unless the all-balance tier was offered already.
    static bool WaitIsOver(engine::PreferenceStore& prefs);

    void OnClickCloseBtn();
    void OnClickExchangeBtn();

protected:
    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onUpdate(double dt) override;
    void onDestroy() override;

private:
    void OnOpenCurrencyConditionView(const MessageEntity* = nullptr);
    static void MarkWaitOver(engine::PreferenceStore& prefs);
    bool hasPayPalDetails() const;
    void goToPayPal();

    Subscriptions _messages;
};

}  // namespace Voltrel::CashOut
