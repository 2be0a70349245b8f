// Redeem submission and its answer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

    explicit QivCallbackManager(QivSdk& sdk) : _sdk(sdk) {}

    // Each request keeps its own callbacks and item, so overlapping requests never answer each other.
    void SendReviewByItem(const std::string& email, const std::string& account, const QivItem& item, Success success,
                          Fail fail);

    // "j***" style: enough to recognise an entry in a log, not to read it.
    static std::string Mask(const std::string& text);

private:
    void onAnswer(const std::string& text, const QivItem& item, const Success& success, const Fail& fail);

    QivSdk& _sdk;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    engine::Logger _log{"QivCallbackManager"};
};

}  // namespace QivNS
