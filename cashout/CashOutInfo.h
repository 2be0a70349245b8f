// Message names of the cash-out layer, each equal to its constant's name.
#pragma once

#include <string_view>

namespace Voltrel::CashOut {

// Gives senders and listeners one shared constant per message, so both sides of an exchange meet
// on the same text. The names say nothing about payloads: arguments travel by position, and a
// sender has to keep the order its handler reads. Some names are requests that the cash-out
// manager answers, others announce a state it has already changed. The values are compile-time
// views of string literals, so they need no setup before use.
struct CashOutInfo {
    static constexpr std::string_view OpenCashOutView = "OpenCashOutView";
    // Sent at the end of the manager's status check, with the new on/off value as its argument.
    static constexpr std::string_view IsCashOutBool = "IsCashOutBool";
    static constexpr std::string_view OpenPaypalView = "OpenPaypalView";
    static constexpr std::string_view OpenAmazonView = "OpenAmazonView";
    static constexpr std::string_view OpenBTCView = "OpenBTCView";
    static constexpr std::string_view OpenSignView = "OpenSignView";
    static constexpr std::string_view OpenDiamondView = "OpenDiamondView";
    static constexpr std::string_view OpenAwardRainView = "OpenAwardRainView";
    static constexpr std::string_view OpenAwardMarqueeView = "OpenAwardMarqueeView";
    static constexpr std::string_view CloseAwardRainView = "CloseAwardRainView";
    static constexpr std::string_view OpenEvaluation = "OpenEvaluation";
    static constexpr std::string_view ReasureChestsAnim = "ReasureChestsAnim";
    // Arguments in order: currency, event name, next-level flag; the manager reads them at
    // positions 0, 1 and 2.
    static constexpr std::string_view OpenRecvieView = "OpenRecvieView";
    static constexpr std::string_view RecvieViewFinish = "RecvieViewFinish";
    // Carries true for an opened form and false for a closed one; the manager adjusts its count,
    // then passes the value on as IsCashOutFormCount.
    static constexpr std::string_view CashOutFormCount = "CashOutFormCount";
    static constexpr std::string_view IsCashOutFormCount = "IsCashOutFormCount";
    static constexpr std::string_view SetPrizeItemList = "SetPrizeItemList";
    static constexpr std::string_view OnClickCurrencyBtn = "OnClickCurrencyBtn";
    static constexpr std::string_view OnClickRedeemBtn = "OnClickRedeemBtn";
    static constexpr std::string_view OpenCurrencyConditionView = "OpenCurrencyConditionView";
    static constexpr std::string_view CurrencyIsUnlocking = "CurrencyIsUnlocking";
    static constexpr std::string_view RefreshCash = "RefreshCash";
    static constexpr std::string_view CloseCurrency = "CloseCurrency";
    static constexpr std::string_view IsCurrencyBtnOnClick = "IsCurrencyBtnOnClick";
    static constexpr std::string_view SendReviewByItem = "SendReviewByItem";
    static constexpr std::string_view IsTimeType = "IsTimeType";
    static constexpr std::string_view SetIphone12View = "SetIphone12View";
    static constexpr std::string_view OpenShoppingView = "OpenShoppingView";
    static constexpr std::string_view AddOrderDeliveryShowAD = "AddOrderDeliveryShowAD";
    static constexpr std::string_view CashOutAwardMarqueeAddTarget = "CashOutAwardMarqueeAddTarget";
    static constexpr std::string_view AmendInitLanguageTool = "AmendInitLanguageTool";
};

}  // namespace Voltrel::CashOut
