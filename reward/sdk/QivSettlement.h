// Brings the balances in line with the server's record of this device's redeem requests.
#pragma once

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "reward/sdk/QivAnswers.h"
#include "reward/store/QivAchievementManager.h"

namespace QivNS {

class QivSdk;

class QivSettlement {
public:
    // While a request waits for an answer or a withdrawal for its call, the settle path asks again this often.
    static constexpr double retrySeconds = 30;

    explicit QivSettlement(QivSdk& sdk) : _sdk(sdk) {}

    // Asks the settle path; a failure or an unreadable answer is logged and changes nothing.
    void Settle();

    // Entries without a request id (older servers, older games): an accepted request (pending, approved) the
    // module does not hold is deducted and recorded; a rejected, expired or withdrawn one is refunded. Each id is
    // acted on once, across starts. Entries with a request id are left to Reconcile. Returns how many ids were
    // acted on.
    static int React(QivAchievementManager& keeper, const QivSettleAnswer& answer, const engine::Logger& log);
    // Entries with a request id: only this save's own requests are acted on. A request of this save without an
    // answer that the server does not list is sent again (or, from a server that keeps no request ids, given
    // up), and owed withdraw calls go out. Returns how many requests changed.
    int Reconcile(const QivSettleAnswer& answer);

private:
    void retryLater();

    QivSdk& _sdk;
    engine::TimerId _retry = 0;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    engine::Logger _log{"QivSettlement"};
};

}  // namespace QivNS
