// The diamond exchange: two offers (a 1-day and a 7-day window), each first a target number of diamonds from the
// reward module, then 200; reached within the window, the offer is redeemed through the account form.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivRedeemBook.h"
#include "reward/store/QivItem.h"
#include "services/ui/UITemplate.h"

namespace Voltrel::CashOut {
class CurrencyCashView;
}

namespace Voltrel::Engagement {

class CashOutDiamondView : public ToolUtil::UITemplate {
public:
    static constexpr int kSecondTarget = 200;
    static constexpr const char* kTag = "diamond";
    enum Stage { FirstTarget = 0, SecondTarget = 1, Redeemable = 2, Redeemed = 3 };

    engine::Ref<CashOut::CurrencyCashView> _currencyCashView;
    std::string _currencyType = "Diamond";
    std::vector<QivNS::QivItem> _prizeItemList;
    int _allCount = 2;
    std::array<int, 2> _targetDiamondTime{1, 7};
    std::array<int, 2> _targetDiamondCount{};
    std::array<engine::LocalTime, 2> _orderLastTime{};
    std::array<std::chrono::seconds, 2> _orderTime{};
    std::array<engine::Ref<engine::Text>, 2> _timeText, _timeText2, _targetText;
    std::array<engine::Ref<engine::Image>, 2> _progress;
    std::array<engine::Ref<engine::Button>, 2> _redeemBtn;
    bool _isInit = false;
    int _succeedIndex = 0;

    void Init();
    // One diamond for every offer that is still collecting.
    void AddDamondCount();
    int stage(int offer) const;
    int count(int offer) const;

protected:
    void onDestroy() override;

private:
    void GetPrizeItemList();
    void RefreshTime(int offer);
    void RefreshText();
    void Tick();
    void Redeem(int offer);
    void SendRedeem();
    void CloseOffer(int offer);
    // Follows what the server decided on an offer's request: accepted closes the offer, refunded reopens it.
    void onRequest(const QivNS::QivRedeemRequest& request);
    void bar(int offer, float to);
    engine::LocalTime now() const;

    bool waiting(int offer) const;  // the offer's request has no answer yet: Save sends no second one
    std::shared_ptr<const int> _following = std::make_shared<const int>(0);
    engine::Logger _log{"<Voltrel>  CashOutDiamondView"};
};

}  // namespace Voltrel::Engagement
