// Redeem submission and its answer: each request goes out under the module's own request id, stored first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "reward/sdk/QivRedeemBook.h"
#include "reward/store/QivItem.h"

namespace QivNS {

class QivSdk;

// What the game attaches to a redeem: its own name for it, and a reward that belongs to it.
struct QivRedeemOptions {
    std::string tag;
    std::optional<QivRedeemCredit> credit;
};

class QivCallbackManager {
public:
    using Success = std::function<void(const std::string& reviewId, std::int64_t timestamp)>;
    using Fail = std::function<void(long code, const std::string& message)>;

    static constexpr long refusedCode = -1;
    static constexpr long unreadableAnswerCode = -2;
    // A second redeem of a currency whose first is still waiting for the server.
    static constexpr long inFlightCode = -3;
    static constexpr const char* inFlightMessage = "a redeem of this currency is still waiting for the server";
    // The request could not be stored before it would have left, so it was not sent.
    static constexpr long notSavedCode = -4;

    explicit QivCallbackManager(QivSdk& sdk) : _sdk(sdk) {}

    // Stores the request (a new request id, state "sending"), and sends it once that is on disk. While a request
    // of a currency has no answer, a further one of that currency fails at once with inFlightCode: the balance
    // it would report is not final. A lost answer leaves the request "waiting": the settle path finds out what
    // became of it, and `fail` runs with the transport's code. Returns the request id, empty when refused at once.
    std::string SendReviewByItem(const std::string& email, const std::string& account, const QivItem& item,
                                 Success success, Fail fail, const QivRedeemOptions& options = {});
    // Sends an unanswered request again under its own id; the server answers a known id with its first review.
    void Resubmit(const QivRedeemRequest& request);
    bool Posting(const std::string& requestId) const { return _posting.contains(requestId); }
    bool InFlight(const std::string& currency) const;

    // "j***" style: enough to recognise an entry in a log, not to read it.
    static std::string Mask(const std::string& text);

private:
    void post(const QivRedeemRequest& request, Success success, Fail fail);
    void onAnswer(const std::string& requestId, const std::string& text, const Success& success, const Fail& fail);
    void onLostAnswer(const std::string& requestId, long code, const std::string& message, const Fail& fail);

    QivSdk& _sdk;
    std::set<std::string> _posting;  // request ids on their way now
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    engine::Logger _log{"QivCallbackManager"};
};

}  // namespace QivNS
