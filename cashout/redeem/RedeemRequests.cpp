// Answers and later decisions are handled here, not by the view that asked, so they land whatever the pages did
// meanwhile; every reaction checks that the tier still holds the request, so each happens once.
#include "cashout/redeem/RedeemRequests.h"

#include <algorithm>
#include <sstream>

#include "cashout/CashOutCurrency.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/CurrencyCountDown.h"
#include "cashout/redeem/CurrencyOrderRequest.h"
#include "cashout/redeem/RedeemTexts.h"
#include "cashout/redeem/TierState.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "reward/sdk/QivApi.h"
#include "services/messaging/CashOutInfo.h"
#include "services/ui/Tool.h"

namespace Voltrel::CashOut {

namespace {

using QivNS::QivRedeemRequest;

// Sends redeem requests for single tiers, the whole balance and the BTC exchange, and turns the
// answers into stored tier state. sendFor saves the request id in the tier; onRequest later finds
// the tier through the request's tag, and reconcileTier acts only if the id still matches. A timer
// ends phases that run out while no page is open. Callers enter through Instance, which attaches
// to the current module and replays the requests it holds.
engine::PreferenceStore& prefs() { return engine::Engine::current().prefs(); }

std::string storedEMail(const std::string& c) { return prefs().getString(PreferenceKey::EMail(c)); }

std::string storedAccount(const std::string& c) {
    // A bitcoin redeem names the e-mail as its account too.
    if (c == CashOutCurrency::Currency_BTC) return storedEMail(c);
    return prefs().getString(PreferenceKey::Account(c));
}

template <class Handler>
auto guarded(const std::shared_ptr<const int>& alive, Handler handler) {
    // The handlers capture this object, so each call first checks that _alive still exists and is
    // dropped otherwise. Without the check a late answer would reach a destroyed object.
    return [weak = std::weak_ptr<const int>(alive), handler](auto&&... args) {
        if (!weak.expired()) handler(std::forward<decltype(args)>(args)...);
    };
}

// "tier PayPal 0" -> (PayPal, 0)
std::optional<std::pair<std::string, int>> tierOf(const std::string& tag) {
    std::istringstream words(tag);
    std::string kind, currency;
    int index = 0;
    // Words are split at spaces, so a currency containing one fails here: "tier A B 0" finds "B"
    // where the index belongs. Whatever fails to parse is treated as a request of another kind.
    if (!(words >> kind >> currency >> index) || kind != "tier") return std::nullopt;
    return std::make_pair(currency, index);
}

bool unanswered(const std::optional<std::string>& requestId) {
    // A tier without an id, or with an id the module does not know, counts as not waiting, so a
    // new request may be sent.
    if (!requestId) return false;
    const auto request = QivNS::QivApi::GetRedeemRequest(*requestId);
    return request && request->unanswered();
}

// The phase-one video counter of the tier's stamp stops counting.
void forgetVideoCounter(const TierState& tier) {
    // The counter is named after the stamp, so callers run this before they delete the stamp.
    // Queue markers have no counter.
    const auto stamp = tier.stamp();
    if (!stamp || !tier.hasDateStamp()) return;
    std::vector<std::string> names = ToolUtil::Tool::GetStringArray(PreferenceKey::CashShowADKeys);
    const std::string counter = std::string(PreferenceKey::CashShowADKeys) + *stamp;
    names.erase(std::remove(names.begin(), names.end(), counter), names.end());
    if (names.empty()) prefs().deleteKey(PreferenceKey::CashShowADKeys);
    else ToolUtil::Tool::SetStringArray(PreferenceKey::CashShowADKeys, names);
}

}  // namespace

RedeemRequests& RedeemRequests::Instance() {
    RedeemRequests& requests = engine::Engine::current().singleton<RedeemRequests>();
    // Called on every access because the module may not exist yet, or may have been replaced since
    // the last call.
    requests.listen();
    return requests;
}

RedeemRequests::~RedeemRequests() = default;

// tierOf reads this format back, so the two must change together.
std::string RedeemRequests::TierTag(const std::string& c, int i) { return "tier " + c + " " + std::to_string(i); }

void RedeemRequests::listen() {
    QivNS::QivSdk* module = QivNS::QivSdk::instance;
    // The same module is never listened to twice, which would deliver each answer twice; without a
    // module the next Instance call tries again.
    if (!module || module == _listeningTo) return;
    _listeningTo = module;
    QivNS::QivApi::AddRedeemListener(_alive, [this](const QivRedeemRequest& request) { onRequest(request); });
    if (!_deadlines)
        _deadlines = engine::Engine::current().scheduler().every(kDeadlineCheckSeconds, kDeadlineCheckSeconds,
                                                                 [this] { checkDeadlines(); }, _alive);
    // Picks up answers that arrived before the listener was added. Replaying is harmless for
    // tiers, since reconcileTier skips what it has already applied.
    ReconcileAll();
}

void RedeemRequests::ReconcileAll() {
    for (const QivRedeemRequest& request : QivNS::QivApi::GetRedeemRequests()) onRequest(request);
}

void RedeemRequests::Handle(std::string prefix, std::weak_ptr<const void> owner, Handler handler) {
    // Stored requests are replayed to the new handler before it is registered, whatever their
    // state, so a handler must cope with requests it has seen before.
    for (const QivRedeemRequest& request : QivNS::QivApi::GetRedeemRequests())
        if (request.tag.starts_with(prefix)) handler(request);
    _handlers.push_back({std::move(prefix), {std::move(owner), std::move(handler)}});
}

void RedeemRequests::onRequest(const QivRedeemRequest& request) {
    // Tier requests end here and never reach the prefix handlers.
    if (const auto tier = tierOf(request.tag)) {
        TierState state(prefs(), tier->first, tier->second);
        reconcileTier(state, request);
        return;
    }
    std::erase_if(_handlers, [](const auto& entry) { return entry.second.first.expired(); });
    // Iterates over a copy, because a handler may call Handle and change the list. The owner is
    // checked again before each call, since an earlier handler may have released it.
    const auto handlers = _handlers;
    for (const auto& [prefix, handler] : handlers)
        if (request.tag.starts_with(prefix) && !handler.first.expired()) handler.second(request);
}

void RedeemRequests::reconcileTier(TierState& tier, const QivRedeemRequest& request) {
    // An answer from an earlier round is ignored: if the tier now holds request B, a late refusal
    // of A must not reset it.
    if (tier.requestId() != request.requestId) return;
    switch (request.state) {
        case QivRedeemRequest::State::sending:
        case QivRedeemRequest::State::waiting: return;
        case QivRedeemRequest::State::accepted:
            // R is already set when the same acceptance is replayed, so the cash is refreshed only
            // once.
            if (tier.request()) return;
            _log.line("redeem of ", tier.k(), " accepted");
            tier.setRequest(TierState::kRequestSent);
            sendMessage(CashOutInfo::RefreshCash);
            return;
        case QivRedeemRequest::State::refused:
            _log.line("redeem of ", tier.k(), " refused; the tier is idle again");
            // Once the id is gone, a replay of this refusal fails the check at the top and cannot
            // reset a newer round.
            tier.forgetRequestId();
            failIdle(tier);
            return;
        case QivRedeemRequest::State::refunded:
            _log.line("redeem of ", tier.k(), " declined by the server and refunded; the tier is idle again");
            tier.forgetRequestId();
            // A refund can arrive in phase one, in the queue or later, so the traces of each are
            // removed. The counter goes first, while the stamp that names it is still readable.
            forgetVideoCounter(tier);
            tier.clearQueue();
            prefs().deleteKey(PreferenceKey::ReviewTime(tier.currency(), tier.index()));
            RedeemTexts::Tip(RedeemTexts::kDeclined);
            sendMessage(CashOutInfo::RefreshCash);
            sendMessage(CashOutInfo::SetPrizeItemList);
            return;
    }
}

void RedeemRequests::failIdle(TierState& tier) {
    // Phase one must not run for a request the server never registered.
    if (!tier.hasDateStamp() && !tier.request()) return;
    forgetVideoCounter(tier);
    if (tier.hasDateStamp()) tier.deleteStamp();
    tier.deleteRequest();
    RedeemTexts::Tip(RedeemTexts::kRequestFailed);
    sendMessage(CashOutInfo::SetPrizeItemList);
}

bool RedeemRequests::Waiting(const std::string& c, int i) const {
    return unanswered(TierState(prefs(), c, i).requestId());
}

bool RedeemRequests::sendFor(TierState& tier, const std::function<std::string(QivNS::QivRedeemOptions)>& send) {
    // A second tap while the first request is unanswered sends nothing and returns false.
    if (unanswered(tier.requestId())) return false;
    tier.releaseRequestId();  // a request left over from an earlier round is given up
    const std::string id = send({TierTag(tier.currency(), tier.index()), std::nullopt});
    // An empty id means that no request was made, so the tier is left without one.
    if (id.empty()) return false;
    // Written in the same frame as the module's record, so both reach the disk before the request leaves.
    tier.setRequestId(id);
    _log.line("redeem request of ", tier.k(), " sent as ", id);
    return true;
}

QivNS::QivCallbackManager::Fail RedeemRequests::tierFailure(const std::string& c, int i, Done done) {
    return guarded(_alive, [this, c, i, done](long code, const std::string& message) {
        // The tier is read again when the answer comes, because its state may have changed since
        // the request was sent.
        TierState failed(prefs(), c, i);
        _log.line("redeem of ", failed.k(), " answered ", code, " ", message);
        const auto id = failed.requestId();
        // A failed call may still leave the request open in the module. The tier then keeps its id
        // and done is not called; the final answer arrives through the listener.
        if (unanswered(id)) {
            RedeemTexts::Tip(RedeemTexts::kRequestWaiting);
            return;
        }
        // Refused before it was stored, or not stored at all: the module holds nothing the listener would bring.
        if (!id || !QivNS::QivApi::GetRedeemRequest(*id)) {
            failed.forgetRequestId();
            failIdle(failed);
        }
        if (done) done(false);
    });
}

bool RedeemRequests::SendTier(const std::string& c, int i, const QivNS::QivItem& item, Done done) {
    TierState tier(prefs(), c, i);
    return sendFor(tier, [&](QivNS::QivRedeemOptions options) {
        return QivNS::QivApi::SendReviewByItem(storedEMail(c), storedAccount(c), item,
                                               guarded(_alive, [done](const std::string&, std::int64_t) {
                                                   // Success only informs the caller here; R is written
                                                   // by reconcileTier when the listener delivers the
                                                   // accepted request.
                                                   if (done) done(true);
                                               }),
                                               tierFailure(c, i, done), options);
    });
}

bool RedeemRequests::SendAll(const std::string& c, Done done) {
    // The whole balance has a reserved tier number, so it uses the same stored state, waiting
    // check and failure path as a single tier.
    constexpr int all = PreferenceKey::AllBalanceTier;
    TierState tier(prefs(), c, all);
    return sendFor(tier, [&](QivNS::QivRedeemOptions options) {
        return QivNS::QivApi::SendReviewWithAllAmount(storedEMail(c), storedAccount(c), c,
                                                      guarded(_alive, [done](const std::string&, std::int64_t) {
                                                          if (done) done(true);
                                                      }),
                                                      tierFailure(c, all, done), options);
    });
}

void RedeemRequests::checkDeadlines() {
    const engine::LocalTime now = TierState::now();
    for (const QivRedeemRequest& request : QivNS::QivApi::GetRedeemRequests()) {
        // Accepted requests are checked too, because the tier's phase goes on running after the
        // server has agreed. Refused and refunded ones are settled in reconcileTier.
        const bool held = request.unanswered() || request.state == QivRedeemRequest::State::accepted;
        const auto tier = held && !request.released ? tierOf(request.tag) : std::nullopt;
        if (!tier) continue;
        TierState state(prefs(), tier->first, tier->second);
        // Only the request the tier holds now may end its phase; an older record with the same tag
        // is passed over.
        if (state.requestId() != request.requestId) continue;
        // A phase that ran out with no page open still gives its request back at once; the pages show the tier idle.
        const auto start = state.stampTime();
        const auto queued = state.stampIs(TierState::kQueue) ? state.queueStart() : std::nullopt;
        // With a stamp of 08:00 the phase is ended by the first timer check after 20:00, not at
        // that exact moment.
        if (start && now > *start + CurrencyCountDown::kPhaseOne) {
            _log.line("phase one of ", state.k(), " ran out; its request is withdrawn");
            // Must precede deleteStamp, which removes the text the counter's name is built from.
            forgetVideoCounter(state);
            state.deleteStamp();
            state.deleteRequest();  // a request still without an answer ends with the failure tip
        } else if (queued && now > *queued + CurrencyOrderRequest::kQueueLength) {
            _log.line("the queue of ", state.k(), " ran out; its request is withdrawn");
            state.clearQueue();
        } else {
            // Skips the message below, so pages rebuild only for a tier that changed.
            continue;
        }
        sendMessage(CashOutInfo::SetPrizeItemList);
    }
}

bool RedeemRequests::ExchangeWaiting() const { return QivNS::QivApi::HasUnansweredRedeem(kExchangeTag); }

bool RedeemRequests::Exchange(const QivNS::QivItem& tier, const QivNS::CanShowResult& offer, Done done) {
    // One exchange at a time: a second one is turned away until the server has answered the first.
    if (ExchangeWaiting()) return false;
    const std::string paypal(CashOutCurrency::Currency_PayPal);
    // The request is made with the PayPal e-mail and account although the credit is in BTC.
    const std::string id = QivNS::QivApi::SendReviewByItem(
        storedEMail(paypal), prefs().getString(PreferenceKey::Account(paypal)), tier,
        guarded(_alive,
                [this, offer, done](const std::string&, std::int64_t) {
                    // The BTC amount travels with the request as its credit, so this handler adds
                    // nothing itself and only has the shown cash refreshed.
                    _log.line("BTC exchange accepted: ", offer.value, " BTC credited");
                    sendMessage(CashOutInfo::RefreshCash);
                    if (done) done(true);
                }),
        guarded(_alive,
                [this, done](long code, const std::string& message) {
                    // A failure may only mean that no answer has come yet, so the module is asked
                    // which tip fits. Unlike a tier request, done receives false in both cases.
                    const bool waiting = ExchangeWaiting();
                    _log.line("BTC exchange answered ", code, " ", message, waiting ? "; waiting for the server" : "; nothing credited");
                    RedeemTexts::Tip(waiting ? RedeemTexts::kRequestWaiting : RedeemTexts::kRequestFailed);
                    if (done) done(false);
                }),
        {kExchangeTag, QivNS::QivRedeemCredit{std::string(CashOutCurrency::Currency_BTC), offer.value, offer.coinRuleType}});
    if (!id.empty()) _log.line("BTC exchange of ", tier.name, " sent as ", id);
    // True means the request was sent, not that it was accepted; the outcome comes through done.
    return !id.empty();
}

}  // namespace Voltrel::CashOut
