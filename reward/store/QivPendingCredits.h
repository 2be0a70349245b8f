// Credits promised to the player but not yet paid into a balance (a coin still flying), kept in the module store
// so a quit or a kill before the landing cannot lose them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "reward/rules/CoinRuleType.h"
#include "reward/store/QivStore.h"

namespace QivNS {

class QivPendingCredits {
public:
    static constexpr std::string_view PENDING_CREDITS = "pending_credits";

    struct Credit {
        std::int64_t id = 0;
        std::string currency;
        CoinRuleType coinRuleType = CoinRuleType::Fixed;
        double value = 0;
    };

    explicit QivPendingCredits(QivStore& store) : _store(store) {}

    // Stores the credit and returns its id (above 0).
    std::int64_t Add(std::string_view currency, CoinRuleType coinRuleType, double value);
    // Removes the credit and returns it; none when it is not (or no longer) pending.
    std::vector<Credit> Take(std::int64_t id);
    // Removes and returns every pending credit.
    std::vector<Credit> TakeAll();
    std::vector<Credit> All() const;
    // Pending value of a currency; with `randOnly`, only what random coin rules promised.
    double Sum(std::string_view currency, bool randOnly = false) const;

private:
    void store(const std::vector<Credit>& credits);

    QivStore& _store;
    engine::Logger _log{"QivPendingCredits"};
};

}  // namespace QivNS
