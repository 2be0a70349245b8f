// Looking up the phone prize, sending its order to the reward server and following the server's decision.
#include "engagement/phone/PhoneOrder.h"

#include <memory>

#include "cashout/CashOutCurrency.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/RedeemRequests.h"
#include "cashout/redeem/RedeemTexts.h"
#include "engagement/common/EngagementClock.h"
#include "engagement/common/EngagementKeys.h"
#include "engagement/phone/Iphone12Panel.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "reward/sdk/QivApi.h"
#include "services/messaging/CashOutInfo.h"

namespace Voltrel::Engagement {

namespace {

using QivNS::QivRedeemRequest;
using CashOut::PreferenceKey;

const std::string kPhone(CashOut::CashOutCurrency::Currency_iPhone12);
const engine::Logger& Log() {
    static const engine::Logger log{"PhoneOrder"};
    return log;
}

// The engine's one follower of phone orders.
struct PhoneOrderFollower {
    // Handed to the request handler together with onOrder. The follower lives as an engine
    // singleton, so this token is held for as long as the follower exists.
    std::shared_ptr<const int> alive = std::make_shared<const int>(0);
    bool following = false;
};

// With a panel, StartOrderDelivery writes the preferences and updates the display. Without one,
// the same two keys are written here, and the panel's onStart resumes the delivery from them
// later.
void startDelivery(engine::PreferenceStore& prefs) {
    if (Iphone12Panel* panel = Iphone12Panel::Instance()) {
        panel->StartOrderDelivery();
        panel->UpdatePuzzleAmount();
        return;
    }
    prefs.setString(PreferenceKey::OrderDeliveryTime, engine::formatDateTime(EngagementClock::Now()));
    prefs.setInt(PreferenceKey::OrderDeliveryShowAD, 0);
}

void onOrder(const QivRedeemRequest& request) {
    engine::PreferenceStore& prefs = engine::Engine::current().prefs();
    // Only the request whose id is stored counts, so news about an earlier order cannot start or
    // cancel the current delivery.
    if (prefs.getString(EngagementKeys::IPhone12OrderRequest) != request.requestId) return;
    switch (request.state) {
        case QivRedeemRequest::State::sending:
        case QivRedeemRequest::State::waiting: return;
        case QivRedeemRequest::State::accepted:
            // Acceptance may be reported more than once. An existing video count or a stored prize
            // means the delivery has already begun or ended, and starting again would reset the
            // count to 0 and restart the three days.
            if (prefs.hasKey(PreferenceKey::OrderDeliveryShowAD) || prefs.getInt(PreferenceKey::IPhone12PrizeItem) != 0)
                return;
            Log().line("phone order registered, review ", request.reviewId, "; delivery starts");
            startDelivery(prefs);
            CashOut::sendMessage(CashOutInfo::RefreshCash);
            return;
        case QivRedeemRequest::State::refused:
            // No delivery has to be undone here. Forgetting the id makes Ordered return false, so
            // the refreshed button depends on the pieces again.
            prefs.deleteKey(EngagementKeys::IPhone12OrderRequest);
            if (Iphone12Panel* panel = Iphone12Panel::Instance()) panel->UpdatePuzzleAmount();
            return;
        case QivRedeemRequest::State::refunded:
            Log().line("phone order declined by the server; the pieces are back");
            prefs.deleteKey(EngagementKeys::IPhone12OrderRequest);
            // A prize already delivered stays delivered, so a late refund clears the request id
            // and nothing more.
            if (prefs.getInt(PreferenceKey::IPhone12PrizeItem) != 0) return;
            // Both keys must go, or a panel created later would resume the refunded delivery in
            // its onStart.
            prefs.deleteKey(PreferenceKey::OrderDeliveryTime);
            prefs.deleteKey(PreferenceKey::OrderDeliveryShowAD);
            if (Iphone12Panel* panel = Iphone12Panel::Instance()) panel->StopOrderDelivery();
            CashOut::RedeemTexts::Tip(CashOut::RedeemTexts::kDeclined);
            CashOut::sendMessage(CashOutInfo::RefreshCash);
            return;
    }
}

}  // namespace

std::optional<QivNS::QivItem> PhoneOrder::PrizeItem() { return QivNS::QivApi::GetQivItemByIndex(kPhone, 0); }

// Takes the target from the prize item's "show_ad_number" condition. It is 0 if there is no item
// or no such condition, and the last one wins if several are present.
int PhoneOrder::VideoTarget() {
    const auto item = PrizeItem();
    int target = 0;
    if (item)
        for (const auto& condition : item->conditions)
            if (condition.name == "show_ad_number") target = condition.value;
    return target;
}

// True once the prize is delivered, or while the stored request is unanswered or accepted. A
// refused, refunded or unknown request gives false, so a new order may be sent.
bool PhoneOrder::Ordered() {
    const engine::PreferenceStore& prefs = engine::Engine::current().prefs();
    if (prefs.getInt(PreferenceKey::IPhone12PrizeItem) != 0) return true;
    if (!prefs.hasKey(EngagementKeys::IPhone12OrderRequest)) return false;
    const auto request = QivNS::QivApi::GetRedeemRequest(prefs.getString(EngagementKeys::IPhone12OrderRequest));
    return request && (request->unanswered() || request->state == QivRedeemRequest::State::accepted);
}

void PhoneOrder::Follow(engine::Engine& game) {
    PhoneOrderFollower& follower = game.singleton<PhoneOrderFollower>();
    // Registers onOrder once per engine, so the calls from Iphone12View and Submit do not make it
    // handle the same news twice.
    if (follower.following) return;
    follower.following = true;
    CashOut::RedeemRequests::Instance().Handle(kTag, follower.alive, &onOrder);
}

// Sends one order and stores its id. True means only that a request was created; the delivery
// waits for onOrder to see it accepted. A missing prize item calls failed, an order already on its
// way does not.
bool PhoneOrder::Submit(const std::string& email, const std::string& account,
                        std::function<void(const std::string&)> failed) {
    const auto item = PrizeItem();
    if (!item) {
        Log().line("no phone prize item to order");
        if (failed) failed("no prize item");
        return false;
    }
    if (Ordered()) {
        Log().line("a phone order is already on its way");
        return false;
    }
    // Done before sending, so the handler is in place when the first news of the request comes.
    Follow(engine::Engine::current());
    QivNS::QivRedeemOptions options{kTag, std::nullopt};
    const QivNS::CanShowResult offer =
        QivNS::QivApi::ShowCollectWithEvent(kPhone, std::string(CashOut::CashOutCurrency::Currency_iPhone12Rv));
    // The credit is attached only when the offer can be shown; otherwise the order goes out
    // without one.
    if (offer.canShow) options.credit = QivNS::QivRedeemCredit{kPhone, offer.value, offer.coinRuleType};
    const std::string id = QivNS::QivApi::SendReviewByItem(
        email, account, *item, {},
        [failed](long code, const std::string& message) {
            Log().line("phone order answered, code ", code, ": ", message);
            engine::PreferenceStore& prefs = engine::Engine::current().prefs();
            const auto request = QivNS::QivApi::GetRedeemRequest(prefs.getString(EngagementKeys::IPhone12OrderRequest));
            // No answer yet is not a failure: the id is kept, the player gets the waiting tip, and
            // onOrder handles the decision when it comes.
            if (request && request->unanswered()) {
                CashOut::RedeemTexts::Tip(CashOut::RedeemTexts::kRequestWaiting);
                return;
            }
            // An id with no request behind it can never be answered, so it is removed.
            if (!request) prefs.deleteKey(EngagementKeys::IPhone12OrderRequest);
            if (failed) failed(message);
        },
        options);
    // An empty id means no request was created, so nothing is stored and Ordered stays false.
    if (id.empty()) return false;
    engine::Engine::current().prefs().setString(EngagementKeys::IPhone12OrderRequest, id);
    // Runs after the id is stored, so that Ordered sees the new request and the order button goes
    // off.
    if (Iphone12Panel* panel = Iphone12Panel::Instance()) panel->UpdatePuzzleAmount();
    return true;
}

}  // namespace Voltrel::Engagement
