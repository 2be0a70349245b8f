// Every stored key of the cash-out layer, in one table: fixed names and the builders of per-tier names.
#pragma once

#include <string>
#include <string_view>

namespace Voltrel::CashOut {

struct PreferenceKey {
    static constexpr std::string_view CurrencyCountDownTimeleft = "CurrencyCountDownTimeleft";
    static constexpr std::string_view CashShowADKeys = "CashShowADKeys";
    static constexpr std::string_view SendReviewByItemTime = "SendReviewByItemTime";
    static constexpr std::string_view CashOutSignViewDay = "CashOutSignViewDay";
    static constexpr std::string_view IPhone12PrizeItem = "IPhone12PrizeItem";
    static constexpr std::string_view OrderDeliveryTime = "OrderDeliveryTime";
    static constexpr std::string_view OrderDeliveryShowAD = "OrderDeliveryShowAD";
    static constexpr std::string_view CurrencyOrderRequestTime = "CurrencyOrderRequestTime";
    static constexpr std::string_view CurrencyOrderRequestAdCount = "CurrencyOrderRequestAdCount";

    static constexpr std::string_view CashOutPaypalView = "CashOutPaypalView";
    static constexpr std::string_view CashOutNewGuide = "CashOutNewGuide";
    static constexpr std::string_view VoltrelCashOutPayPalTimeleft = "VoltrelCashOutPayPalTimeleft";
    static constexpr std::string_view IsPayPalTimeleft = "IsPayPalTimeleft";
    static constexpr std::string_view TemporaryCurrencyMoney = "TemporaryCurrencyMoney";
    static constexpr std::string_view PlumbrookLevel = "PlumbrookLevel";
    static constexpr std::string_view PassLevel = "PassLevel";
    static constexpr std::string_view SliderIsClear = "SliderIsClear";

    // The PayPal tier that pays out the whole balance.
    static constexpr int AllBalanceTier = 1000;

    static std::string tierKey(std::string_view prefix, std::string_view currency, int index) {
        return std::string(prefix) + std::string(currency) + std::to_string(index);
    }
    // Redeem stamp of a tier: absent, a date-time, "10", "9", "1" or "2".
    static std::string CountDownTimeleft(std::string_view currency, int index) {
        return tierKey(CurrencyCountDownTimeleft, currency, index);
    }
    static std::string ReviewTime(std::string_view currency, int index) {
        return tierKey(SendReviewByItemTime, currency, index);
    }
    static std::string OrderRequestTime(std::string_view currency, int index) {
        return tierKey(CurrencyOrderRequestTime, currency, index);
    }
    static std::string OrderRequestAdCount(std::string_view currency, int index) {
        return tierKey(CurrencyOrderRequestAdCount, currency, index);
    }
    // 2 = redeem request sent, 1 = conditions met, absent = neither.
    static std::string CashOut(std::string_view currency, int index) { return tierKey("CashOut", currency, index); }
    // The reward module's request id of the redeem the tier holds, from its tap until the tier lets it go.
    static std::string RequestId(std::string_view currency, int index) {
        return tierKey("CashOutRequestId", currency, index);
    }
    static std::string EMail(std::string_view currency) { return std::string(currency) + "CashOutEMail1"; }
    static std::string Account(std::string_view currency) { return std::string(currency) + "CashOutEMail2"; }
    // State of a BTC slider gift: 1 reached, 2 claimed.
    static std::string BtcGift(int giftLevel) { return "BT" + std::to_string(giftLevel); }
};

}  // namespace Voltrel::CashOut
