// The redeem requests of the game, owned for the whole run: each tier, exchange and order holds the reward
// module's id of its request, and follows what the server decided on it, whatever the pages did meanwhile and
// across restarts (the module keeps the requests; this side only mirrors their decisions in the tier states).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "reward/rules/CanShowResult.h"
#include "reward/sdk/QivCallbackManager.h"
#include "reward/sdk/QivRedeemBook.h"
#include "reward/store/QivItem.h"

namespace QivNS {
class QivSdk;
}

namespace Voltrel::CashOut {

class TierState;

class RedeemRequests {
public:
    using Done = std::function<void(bool accepted)>;
    using Handler = std::function<void(const QivNS::QivRedeemRequest&)>;

    static constexpr const char* kExchangeTag = "exchange";
    // This often the phases of tiers holding a request are checked against their deadlines.
    static constexpr double kDeadlineCheckSeconds = 10;

    // The running engine's owner, listening to the reward module in use.
    static RedeemRequests& Instance();
    ~RedeemRequests();

    static std::string TierTag(const std::string& c, int i);

    // Sends the redeem of tier (c, i) with the stored details of c; a tier whose request has no answer yet
    // sends nothing and answers false. Accepted: R = 2 and "RefreshCash". Refused: the tier goes back to idle
    // with a tip. A lost answer leaves the tier waiting until the module learns the server's decision. `done`
    // runs when the answer arrives (accepted or not), never for a lost one.
    bool SendTier(const std::string& c, int i, const QivNS::QivItem& item, Done done = {});
    // The same for the all-balance tier of c, which redeems the whole balance.
    bool SendAll(const std::string& c, Done done = {});
    // The tier's request has no answer yet.
    bool Waiting(const std::string& c, int i) const;

    // Trades PayPal tier `tier` for the BTC `offer` with the stored PayPal details; the reward module credits
    // the BTC when the server accepts the PayPal request and takes it back if the request is refunded. One
    // exchange at a time: false while one has no answer.
    bool Exchange(const QivNS::QivItem& tier, const QivNS::CanShowResult& offer, Done done = {});
    bool ExchangeWaiting() const;

    // Requests sent under a tag that starts with `prefix` (features above the cash-out core) go to `handler`,
    // now for every request already known and then at each change; none once `owner` has expired.
    void Handle(std::string prefix, std::weak_ptr<const void> owner, Handler handler);
    // Brings every tier in line with the module's record of its request.
    void ReconcileAll();

private:
    void listen();
    void onRequest(const QivNS::QivRedeemRequest& request);
    void reconcileTier(TierState& tier, const QivNS::QivRedeemRequest& request);
    // A request the server never took: the tier goes back to idle with the failure tip.
    void failIdle(TierState& tier);
    void checkDeadlines();
    bool sendFor(TierState& tier, const std::function<std::string(QivNS::QivRedeemOptions)>& send);
    // A tier's redeem answered with a failure: a lost answer leaves it waiting, anything else idle.
    QivNS::QivCallbackManager::Fail tierFailure(const std::string& c, int i, Done done);

    QivNS::QivSdk* _listeningTo = nullptr;
    engine::TimerId _deadlines = 0;
    std::vector<std::pair<std::string, std::pair<std::weak_ptr<const void>, Handler>>> _handlers;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    engine::Logger _log{"<Voltrel>  RedeemRequests"};
};

}  // namespace Voltrel::CashOut
