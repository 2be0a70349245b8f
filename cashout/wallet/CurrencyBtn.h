// One redeem tier on a currency page: fresh (invites a redeem) or in progress (video bar, count-down or order
// queue, step bar). Its object is named by its tier index ("1000" for the all-balance tier).
#pragma once

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "reward/store/QivItem.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
namespace ToolUtil {
class LanguageTool;
}

namespace Voltrel::CashOut {

class CurrencyCountDown;
class CurrencyOrderRequest;

class CurrencyBtn : public engine::Component {
public:
    engine::Ref<ToolUtil::LanguageTool> LanguageTool;
    engine::Ref<engine::Text> _moneyText;
    engine::Ref<engine::Button> _currencyBtn;
    std::string _currencyType;
    std::optional<QivNS::QivItem> _prizeItem;
    bool _isOnClick = false;
    bool _isOnClick2 = false;
    int _moneyIndex = 0;
    engine::Ref<engine::SceneObject> _Lock;
    engine::Ref<engine::Image> _picture;  // shows the localized picture named PaypalTopName
    std::string PaypalTopName;
    engine::Ref<CurrencyOrderRequest> _order;
    engine::Ref<engine::Text> _processing, _successful;
    engine::Ref<engine::Text> adText, barNum;
    engine::Ref<engine::Image> barImg;
    engine::Ref<CurrencyCountDown> _countDown;
    engine::Ref<engine::Image> _stepBar;

    void SetMoneyText(const std::string& c, const QivNS::QivItem& item, int index);
    // The all-balance tier.
    void SetMoneyText(const std::string& c);
    void UpdateContent();
    void OnClickPayPal();
    void OnClickPayPalBtn();
    void IsOnClick();

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    void setUp(const std::string& c, int index);
    void videoBar(const std::string& stamp);
    void loadPicture(const MessageEntity* = nullptr);
    void OnIsCurrencyBtnOnClick(const MessageEntity*);

    bool _wired = false;
    Subscriptions _messages;
};

}  // namespace Voltrel::CashOut
