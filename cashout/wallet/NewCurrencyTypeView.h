// The tier list of a currency page, rebuilt from the reward module's prize items and the stored tier states:
// retired tiers left out, the all-balance tier offered once, the BTC exchange block at the end of the BTC list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "reward/store/QivItem.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace engine {
class Button;
}

namespace Voltrel::CashOut {

class CashOutManager;
class CurrencyCountDown;
class CurrencyView;

class NewCurrencyTypeView : public engine::Component {
public:
    static constexpr const char* TAG = "<Voltrel>  NewCurrencyTypeView";
    static constexpr int kRetireDays = 30;
    static constexpr std::size_t kListedTiers = 4;     // a page lists at most these many tiers
    static constexpr std::size_t kListedBtcTiers = 2;  // the BTC page, which also holds the exchange block

    engine::Ref<engine::Button> _closeBtn;
    engine::Ref<engine::SceneObject> Content;  // parent of the tier buttons
    engine::Template _currencyBtn;   // fresh tier button
    engine::Template _currencyBtn1;  // in-progress tier button
    engine::Template _redeemBTC;     // BTC exchange block
    std::vector<QivNS::QivItem> _prizeItemList;  // the listed tiers
    std::string _currencyType;
    engine::Ref<CashOutManager> _CashOutManager;
    engine::Ref<CurrencyView> _currencyView;  // found among the parents when not set
    engine::Ref<CurrencyCountDown> _currencyCountDown;  // only its presence is tested
    // Tiers are stacked downwards from Content's origin, `_spacing` apart; a taller list is shrunk to `_maxHeight`.
    float _spacing = 20;
    float _maxHeight = 0;

    void SetPrizeItemList(const std::string& c);
    // From the paid-video hook, whether the page is shown or not: count a queue video / re-check every tier.
    void AddOrderAD();
    void CurrencyIsUnlocking();
    void OnClickCloseBtn();

protected:
    void onCreate() override;
    void onEnable() override;
    void onDestroy() override;

private:
    void build(const std::string& c);
    void retire(const std::string& c);
    engine::SceneObject& add(const engine::Template& prototype, const std::string& name);
    void addAllBalanceTier(const std::string& c);
    void stack();
    // The first tiers of c, as many as a page lists.
    static std::vector<QivNS::QivItem> listedItems(const std::string& c);
    CurrencyView* page();
    void OnSetPrizeItemList(const MessageEntity*);
    void OnSendReviewByItem(const MessageEntity*);
    void OnIsTimeType(const MessageEntity*);

    bool _building = false;
    bool _rebuildAgain = false;
    engine::Logger _log{TAG};
    Subscriptions _messages;
};

}  // namespace Voltrel::CashOut
