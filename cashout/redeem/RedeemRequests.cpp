// Answers are handled here, not by the view that asked, so they land whatever the pages did meanwhile.
#include "cashout/redeem/RedeemRequests.h"

#include <algorithm>

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutInfo.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/RedeemTexts.h"
#include "cashout/redeem/TierState.h"
#include "engine/runtime/Engine.h"
#include "reward/sdk/QivApi.h"
#include "services/ui/Tool.h"

namespace Voltrel::CashOut {

namespace {

std::string storedEMail(const std::string& c) { return engine::Engine::current().prefs().getString(PreferenceKey::EMail(c)); }

std::string storedAccount(const std::string& c) {
    // A bitcoin redeem names the e-mail as its account too.
    if (c == CashOutCurrency::Currency_BTC) return storedEMail(c);
    return engine::Engine::current().prefs().getString(PreferenceKey::Account(c));
}

template <class Handler>
auto guarded(const std::shared_ptr<const int>& alive, Handler handler) {
    return [weak = std::weak_ptr<const int>(alive), handler](auto&&... args) {
        if (!weak.expired()) handler(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

RedeemRequests& RedeemRequests::Instance() { return engine::Engine::current().singleton<RedeemRequests>(); }

bool RedeemRequests::SendTier(const std::string& c, int i, const QivNS::QivItem& item, Done done) {
    if (!_waiting.insert({c, i}).second) return false;
    _log.line("redeem request of ", c, i, " sent");
    QivNS::QivApi::SendReviewByItem(
        storedEMail(c), storedAccount(c), item,
        guarded(_alive, [this, c, i, done](const std::string&, std::int64_t) { onTierAnswer(c, i, true, "", done); }),
        guarded(_alive, [this, c, i, done](long code, const std::string& message) {
            onTierAnswer(c, i, false, std::to_string(code) + " " + message, done);
        }));
    return true;
}

bool RedeemRequests::SendAll(const std::string& c, Done done) {
    const int i = PreferenceKey::AllBalanceTier;
    if (!_waiting.insert({c, i}).second) return false;
    _log.line("redeem-all request of ", c, " sent");
    QivNS::QivApi::SendReviewWithAllAmount(
        storedEMail(c), storedAccount(c), c,
        guarded(_alive, [this, c, i, done](const std::string&, std::int64_t) { onTierAnswer(c, i, true, "", done); }),
        guarded(_alive, [this, c, i, done](long code, const std::string& message) {
            onTierAnswer(c, i, false, std::to_string(code) + " " + message, done);
        }));
    return true;
}

void RedeemRequests::onTierAnswer(const std::string& c, int i, bool accepted, const std::string& why,
                                  const Done& done) {
    _waiting.erase({c, i});
    TierState tier(engine::Engine::current().prefs(), c, i);
    if (accepted) {
        _log.line("redeem of ", c, i, " accepted");
        tier.setRequest(TierState::kRequestSent);
        sendMessage(CashOutInfo::RefreshCash);
    } else {
        _log.line("redeem of ", c, i, " failed: ", why, "; the tier is idle again");
        // Phase one must not run for a request the server never registered.
        if (const auto stamp = tier.stamp(); stamp && tier.hasDateStamp()) {
            std::vector<std::string> names = ToolUtil::Tool::GetStringArray(PreferenceKey::CashShowADKeys);
            const std::string counter = std::string(PreferenceKey::CashShowADKeys) + *stamp;
            names.erase(std::remove(names.begin(), names.end(), counter), names.end());
            if (names.empty()) engine::Engine::current().prefs().deleteKey(PreferenceKey::CashShowADKeys);
            else ToolUtil::Tool::SetStringArray(PreferenceKey::CashShowADKeys, names);
            tier.deleteStamp();
        }
        tier.deleteRequest();
        RedeemTexts::Tip(RedeemTexts::kRequestFailed);
        sendMessage(CashOutInfo::SetPrizeItemList);
    }
    if (done) done(accepted);
}

bool RedeemRequests::Exchange(const QivNS::QivItem& tier, const QivNS::CanShowResult& offer, Done done) {
    if (_exchangeWaiting) return false;
    _exchangeWaiting = true;
    const std::string paypal(CashOutCurrency::Currency_PayPal);
    _log.line("BTC exchange of ", tier.name, " sent");
    QivNS::QivApi::SendReviewByItem(
        storedEMail(paypal), engine::Engine::current().prefs().getString(PreferenceKey::Account(paypal)), tier,
        guarded(_alive,
                [this, offer, done](const std::string&, std::int64_t) {
                    _exchangeWaiting = false;
                    _log.line("BTC exchange accepted: ", offer.value, " BTC credited");
                    QivNS::QivApi::CollectCash(offer);
                    sendMessage(CashOutInfo::RefreshCash);
                    if (done) done(true);
                }),
        guarded(_alive, [this, done](long code, const std::string& message) {
            _exchangeWaiting = false;
            _log.line("BTC exchange failed: ", code, " ", message, "; nothing credited");
            RedeemTexts::Tip(RedeemTexts::kRequestFailed);
            if (done) done(false);
        }));
    return true;
}

}  // namespace Voltrel::CashOut
