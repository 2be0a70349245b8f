// Redeem submission and its answer: one request per currency in flight.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "reward/store/QivItem.h"

namespace QivNS {

class QivSdk;

class QivCallbackManager {
public:
    using Success = std::function<void(const std::string& reviewId, std::int64_t timestamp)>;
    using Fail = std::function<void(long code, const std::string& message)>;

    static constexpr long refusedCode = -1;
    static constexpr long unreadableAnswerCode = -2;
    // A second redeem of a currency whose first is still waiting for the server.
    static constexpr long inFlightCode = -3;
    static constexpr const char* inFlightMessage = "a redeem of this currency is still waiting for the server";

    explicit QivCallbackManager(QivSdk& sdk) : _sdk(sdk) {}

    // Each request keeps its own callbacks and item. While one request of a currency waits for its answer, a
    // further one of that currency fails at once with inFlightCode: the balance it would report is not final.
    void SendReviewByItem(const std::string& email, const std::string& account, const QivItem& item, Success success,
                          Fail fail);
    bool InFlight(const std::string& currency) const { return _inFlight.contains(currency); }

    // "j***" style: enough to recognise an entry in a log, not to read it.
    static std::string Mask(const std::string& text);

private:
    void onAnswer(const std::string& text, const QivItem& item, const Success& success, const Fail& fail);
    void onLostAnswer(const QivItem& item, long code, const std::string& message, const Fail& fail);

    QivSdk& _sdk;
    std::set<std::string> _inFlight;  // currencies
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    engine::Logger _log{"QivCallbackManager"};
};

}  // namespace QivNS
