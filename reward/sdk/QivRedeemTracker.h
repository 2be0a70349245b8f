// One lifecycle for every redeem request the module sends: what each decision of the server does to the
// balances (once per request), who is told, and the withdraw call for a request the game gives up.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "reward/sdk/QivRedeemBook.h"

namespace QivNS {

class QivSdk;

class QivRedeemTracker {
public:
    using Listener = std::function<void(const QivRedeemRequest&)>;

    explicit QivRedeemTracker(QivSdk& sdk);

    QivRedeemBook& book() { return _book; }
    const QivRedeemBook& book() const { return _book; }
    // A request of this currency has no answer yet: its balance is not final.
    bool Unanswered(const std::string& currency) const;

    // Decisions as the redeem answer or the settle path bring them; each acts once on the balances.
    void Accept(const std::string& requestId, const std::string& reviewId);  // deducts, pays its credit
    void Refuse(const std::string& requestId);
    void Wait(const std::string& requestId);
    void Close(const std::string& requestId, const std::string& reviewId);  // refunds, takes its credit back

    // The game gives the request up (its phase ran out). An unanswered or accepted one then owes the withdraw
    // call. True when the request had no answer yet.
    bool Release(const std::string& requestId);
    // Sends every owed withdraw call not already on its way; a 404 or a refusal ends it.
    void SendWithdrawals();

    // Told of every change of a request's state; none once `owner` has expired.
    void AddListener(std::weak_ptr<const void> owner, Listener listener);

private:
    void store(const QivRedeemRequest& request);
    void withdraw(const QivRedeemRequest& request);
    void onWithdrawn(const std::string& requestId, bool ended, bool refused);

    QivSdk& _sdk;
    QivRedeemBook _book;
    std::set<std::string> _withdrawing;
    std::vector<std::pair<std::weak_ptr<const void>, Listener>> _listeners;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    engine::Logger _log{"QivRedeemTracker"};
};

}  // namespace QivNS
