// The redeem requests this save has sent, each under the module's own request id, stored before it leaves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "reward/rules/CoinRuleType.h"

namespace QivNS {

// A reward that belongs to a redeem: paid when the server accepts it, taken back when it refunds it.
struct QivRedeemCredit {
    std::string currency;
    double value = 0;
    CoinRuleType coinRuleType = CoinRuleType::Fixed;
};

struct QivRedeemRequest {
    // sending: stored, on its way; waiting: its answer was lost; accepted: pending or approved on the server;
    // refused: the server never took it; refunded: rejected, expired or withdrawn after it was taken.
    enum class State { sending, waiting, accepted, refused, refunded };

    std::string requestId;
    std::string tag;  // what the game sent it for ("tier PayPal 0", ...)
    std::string currency, itemName;
    double itemValue = 0;
    std::string email, account;  // kept for a resubmit of a request the server never received
    State state = State::sending;
    std::string reviewId;
    std::optional<QivRedeemCredit> credit;
    bool credited = false;
    bool released = false;      // the game gave it up (its phase ran out)
    bool withdrawOwed = false;  // released, and the server has not answered the withdraw call yet

    bool unanswered() const { return state == State::sending || state == State::waiting; }
};

// Kept in the preference store beside the module store, not in it: the module store is sent to the server and
// uploaded to analytics whole, and these entries hold the payout details.
class QivRedeemBook {
public:
    static constexpr std::string_view kKey = "QivRedeemRequests";

    explicit QivRedeemBook(engine::PreferenceStore& prefs);

    const std::vector<QivRedeemRequest>& All() const { return _requests; }
    const QivRedeemRequest* Find(std::string_view requestId) const;
    // Adds the request or replaces the one with its id, and stores the book.
    void Put(const QivRedeemRequest& request);
    void Remove(std::string_view requestId);

    // 128 random bits as 32 hex digits, from the system's entropy source.
    static std::string NewRequestId();

    static std::string StateText(QivRedeemRequest::State state);

private:
    void load();
    void save();

    engine::PreferenceStore& _prefs;
    std::vector<QivRedeemRequest> _requests;
    engine::Logger _log{"QivRedeemBook"};
};

}  // namespace QivNS
