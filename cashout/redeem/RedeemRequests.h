// The redeem requests in flight, owned for the whole run so a page rebuilt or closed meanwhile can neither lose an
// answer nor send a second request: a tier's request flag turns 2, and the BTC exchange credits its BTC, only once
// the reward server has accepted.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "reward/rules/CanShowResult.h"
#include "reward/store/QivItem.h"

namespace Voltrel::CashOut {

class RedeemRequests {
public:
    using Done = std::function<void(bool accepted)>;

    // The running engine's owner.
    static RedeemRequests& Instance();

    // Sends the redeem of tier (c, i) with the stored details of c; a tier with a request waiting sends nothing
    // and answers false. Accepted: R = 2 and "RefreshCash". Refused or failed: the tier goes back to idle with a
    // tip. `done` runs after either.
    bool SendTier(const std::string& c, int i, const QivNS::QivItem& item, Done done = {});
    // The same for the all-balance tier of c, which redeems the whole balance.
    bool SendAll(const std::string& c, Done done = {});
    bool Waiting(const std::string& c, int i) const { return _waiting.contains({c, i}); }

    // Trades PayPal tier `tier` for the BTC `offer` with the stored PayPal details; the BTC is credited only when
    // the server accepts. One exchange at a time: false while one waits.
    bool Exchange(const QivNS::QivItem& tier, const QivNS::CanShowResult& offer, Done done = {});
    bool ExchangeWaiting() const { return _exchangeWaiting; }

private:
    void onTierAnswer(const std::string& c, int i, bool accepted, const std::string& why, const Done& done);

    std::set<std::pair<std::string, int>> _waiting;
    bool _exchangeWaiting = false;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    engine::Logger _log{"<Voltrel>  RedeemRequests"};
};

}  // namespace Voltrel::CashOut
