// Looking up the phone prize and sending its order to the reward server.
#include "engagement/phone/PhoneOrder.h"

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutInfo.h"
#include "cashout/MessageArgs.h"
#include "engine/core/Log.h"
#include "reward/sdk/QivApi.h"

namespace Voltrel::Engagement {

namespace {

const std::string kPhone(CashOut::CashOutCurrency::Currency_iPhone12);
const engine::Logger& Log() {
    static const engine::Logger log{"PhoneOrder"};
    return log;
}

}  // namespace

std::optional<QivNS::QivItem> PhoneOrder::PrizeItem() { return QivNS::QivApi::GetQivItemByIndex(kPhone, 0); }

int PhoneOrder::VideoTarget() {
    const auto item = PrizeItem();
    int target = 0;
    if (item)
        for (const auto& condition : item->conditions)
            if (condition.name == "show_ad_number") target = condition.value;
    return target;
}

void PhoneOrder::Submit(const std::string& email, const std::string& account, std::function<void()> sent,
                        std::function<void(const std::string&)> failed) {
    const auto item = PrizeItem();
    if (!item) {
        Log().line("no phone prize item to order");
        if (failed) failed("no prize item");
        return;
    }
    QivNS::QivApi::SendReviewByItem(
        email, account, *item,
        [sent](const std::string& reviewId, std::int64_t) {
            Log().line("phone order registered, review ", reviewId);
            const QivNS::CanShowResult offer = QivNS::QivApi::ShowCollectWithEvent(
                kPhone, std::string(CashOut::CashOutCurrency::Currency_iPhone12Rv));
            if (offer.canShow) QivNS::QivApi::CollectCash(offer);
            CashOut::sendMessage(CashOut::CashOutInfo::RefreshCash);
            if (sent) sent();
        },
        [failed](long code, const std::string& message) {
            Log().line("phone order failed, code ", code, ": ", message);
            if (failed) failed(message);
        });
}

}  // namespace Voltrel::Engagement
