// Remaining-time texts and the redeem views' "watch a video now" button.
#include "cashout/redeem/RedeemTexts.h"

#include <algorithm>

#include "ads/CAd.h"
#include "ads/CAdBase.h"
#include "services/localization/LanguageMgr.h"
#include "services/localization/LanguageTool.h"
#include "services/ui/TipsView.h"

namespace Voltrel::CashOut::RedeemTexts {

// Builds the remaining-time strings and tips of the redeem views and starts their rewarded video.
// DeliveryTime puts the output of Remaining behind a translated label, while WatchVideo reports a
// skipped or unavailable ad through Tip.
std::string Remaining(std::chrono::seconds left) {
    const long long total = std::max<long long>(0, left.count());
    // Hours are not wrapped into days: 90061 seconds read "25h1m1s".
    return std::to_string(total / 3600) + "h" + std::to_string(total / 60 % 60) + "m" + std::to_string(total % 60) + "s";
}

std::string DeliveryTime(std::chrono::seconds left, const ToolUtil::LanguageTool* tool) {
    const std::string span = " " + Remaining(left);
    // Only the label is translated; the span keeps its leading space inside the colour markup.
    return ToolUtil::LanguageMgr::GetValueToKey(kDeliveryTime) +
           (tool ? tool->GetHtmlStringRGB(1, span) : "<color=#FFD563>" + span + "</color>");
}

void Tip(const char* english) { ToolUtil::TipsView::OpenTipsView(english); }

void WatchVideo() {
    Voltrel::Ad::CAd::Ad().ShowRewardAd(
        "CurrencyConditionView", "RefreshAdvertising", [] {}, [] { Tip(kSkipTip); }, [] { Tip(kNoAdTip); });
}

}  // namespace Voltrel::CashOut::RedeemTexts
