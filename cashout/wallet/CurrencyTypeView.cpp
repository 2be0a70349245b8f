// The fixed-layout list's handlers: as the tier list's, without the all-balance tier.
#include "cashout/wallet/CurrencyTypeView.h"

#include "cashout/redeem/CurrencyCountDown.h"
#include "cashout/wallet/TierChecks.h"
#include "engine/runtime/Engine.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"

namespace Voltrel::CashOut {

// Ties two messages to the tier checks for as long as the component exists: both are subscribed on
// creation and dropped on destruction, and each handler passes on the preference store and this
// list's currency.
void CurrencyTypeView::onCreate() {
    _messages.listen(*this, {
        {CashOutInfo::SendReviewByItem, &CurrencyTypeView::OnSendReviewByItem},
        {CashOutInfo::IsTimeType, &CurrencyTypeView::OnIsTimeType},
    });
}

void CurrencyTypeView::onDestroy() {
    _messages.clear();
}

// Positions serve as tier indices: three items give 0, 1 and 2, and an empty list gives none.
void CurrencyTypeView::OnSendReviewByItem(const MessageEntity*) {
    std::vector<int> indices;
    for (size_t i = 0; i < _prizeItemList.size(); ++i) indices.push_back(static_cast<int>(i));
    TierChecks::StampCompletions(engine().prefs(), _currencyType, indices);
}

void CurrencyTypeView::OnIsTimeType(const MessageEntity*) {
    if (_currencyCountDown) TierChecks::ExpirePhaseOne(engine().prefs(), _currencyType, *_currencyCountDown);
}

}  // namespace Voltrel::CashOut
