// Brings the balances in line with the server's record of this device's redeem requests.
#pragma once

#include <memory>

#include "engine/core/Log.h"
#include "reward/sdk/QivAnswers.h"
#include "reward/store/QivAchievementManager.h"

namespace QivNS {

class QivSdk;

class QivSettlement {
public:
    explicit QivSettlement(QivSdk& sdk) : _sdk(sdk) {}

    // Asks the settle path; a failure or an unreadable answer is logged and changes nothing.
    void Settle();

    // An accepted request (pending, approved) the module does not hold is deducted and recorded; a rejected or
    // expired one is refunded. Each id is acted on once, across starts. Returns how many ids were acted on.
    static int React(QivAchievementManager& keeper, const QivSettleAnswer& answer, const engine::Logger& log);

private:
    QivSdk& _sdk;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    engine::Logger _log{"QivSettlement"};
};

}  // namespace QivNS
