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
    // Slot keys: PENDING_CREDIT + slot number, each holding one credit ("ID CURRENCY RAND VALUE"; currency names
    // are single words) or "" when free.
    static constexpr std::string_view PENDING_CREDIT = "pending_credit_";
    // Earlier versions kept the whole list as one JSON text under this key; it is read once and left empty.
    static constexpr std::string_view PENDING_CREDITS = "pending_credits";

    struct Credit {
        std::int64_t id = 0;
        std::string currency;
        CoinRuleType coinRuleType = CoinRuleType::Fixed;
        double value = 0;
    };

    // Reads the credits still pending from the store.
    explicit QivPendingCredits(QivStore& store);

    // Stores the credit and returns its id (above 0).
    std::int64_t Add(std::string_view currency, CoinRuleType coinRuleType, double value);
    // Removes the credit and returns it; none when it is not (or no longer) pending.
    std::vector<Credit> Take(std::int64_t id);
    // Removes and returns every pending credit.
    std::vector<Credit> TakeAll();
    // Pending value of a currency; with `randOnly`, only what random coin rules promised.
    double Sum(std::string_view currency, bool randOnly = false) const;

private:
    struct Held {
        Credit credit;
        std::size_t slot;
    };
    void adoptOldList();
    std::size_t freeSlot();
    void release(std::size_t slot);

    QivStore& _store;
    std::vector<Held> _held;        // by id
    std::vector<bool> _slotInUse;   // every slot key written so far
    std::int64_t _lastId = 0;
    engine::Logger _log{"QivPendingCredits"};
};

}  // namespace QivNS
