// The table of every message name the game sends or listens to, each equal to its constant's name; who sends
// and who listens to each is in docs/ARCHITECTURE.md.
#pragma once

#include "services/messaging/MessageName.h"

namespace Voltrel {

// Gives senders and listeners one shared set of compile-time message names, so a mistyped constant
// fails to build instead of naming a message that nobody hears. The struct has no state and is
// used only through its static members. When adding or renaming an entry, change the constant and
// its string together.
struct CashOutInfo {
    static constexpr MessageName AddOrderDeliveryShowAD{"AddOrderDeliveryShowAD"};
    // Dispatched by LanguageManager::SetLanguage without an entity, once the new language is
    // current and stored. LanguageTool localizes its objects again on it, and LanguageDropdown
    // moves its selection, both reading the language from the manager.
    static constexpr MessageName AmendInitLanguageTool{"AmendInitLanguageTool"};
    static constexpr MessageName CashOutAwardMarqueeAddTarget{"CashOutAwardMarqueeAddTarget"};
    static constexpr MessageName CashOutFormCount{"CashOutFormCount"};
    static constexpr MessageName CloseAwardRainView{"CloseAwardRainView"};
    static constexpr MessageName CloseCurrency{"CloseCurrency"};
    static constexpr MessageName CurrencyIsUnlocking{"CurrencyIsUnlocking"};
    static constexpr MessageName IsCashOutBool{"IsCashOutBool"};
    static constexpr MessageName IsCashOutFormCount{"IsCashOutFormCount"};
    static constexpr MessageName IsCurrencyBtnOnClick{"IsCurrencyBtnOnClick"};
    static constexpr MessageName IsTimeType{"IsTimeType"};
    static constexpr MessageName OnClickCurrencyBtn{"OnClickCurrencyBtn"};
    static constexpr MessageName OnClickRedeemBtn{"OnClickRedeemBtn"};
    static constexpr MessageName OpenAmazonView{"OpenAmazonView"};
    static constexpr MessageName OpenAwardMarqueeView{"OpenAwardMarqueeView"};
    static constexpr MessageName OpenAwardRainView{"OpenAwardRainView"};
    static constexpr MessageName OpenBTCView{"OpenBTCView"};
    static constexpr MessageName OpenCashOutView{"OpenCashOutView"};
    static constexpr MessageName OpenCurrencyConditionView{"OpenCurrencyConditionView"};
    static constexpr MessageName OpenDiamondView{"OpenDiamondView"};
    static constexpr MessageName OpenEvaluation{"OpenEvaluation"};
    static constexpr MessageName OpenPaypalView{"OpenPaypalView"};
    // This spelling is in both the constant and the string, and RecvieViewFinish shares it; keep
    // them in step.
    static constexpr MessageName OpenRecvieView{"OpenRecvieView"};
    static constexpr MessageName OpenShoppingView{"OpenShoppingView"};
    static constexpr MessageName OpenSignView{"OpenSignView"};
    // Spelled this way in the string too, so search for "Reasure" to find its uses.
    static constexpr MessageName ReasureChestSetStartTime{"ReasureChestSetStartTime"};
    static constexpr MessageName ReasureChestsAnim{"ReasureChestsAnim"};
    static constexpr MessageName RecvieViewFinish{"RecvieViewFinish"};
    static constexpr MessageName RefreshCash{"RefreshCash"};
    static constexpr MessageName SendReviewByItem{"SendReviewByItem"};
    static constexpr MessageName SetIphone12View{"SetIphone12View"};
    static constexpr MessageName SetPrizeItemList{"SetPrizeItemList"};
};

}  // namespace Voltrel
