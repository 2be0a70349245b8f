// Reward-server calls over the engine's web client: encrypted JSON POSTs and plain GETs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/web/WebClient.h"
#include "reward/transport/QivCipher.h"

namespace QivNS {

class QivHttp {
public:
    using Success = std::function<void(const std::string& text)>;
    using Fail = std::function<void(long code, const std::string& message)>;

    static constexpr double postTimeoutSeconds = 15;
    static constexpr double getTimeoutSeconds = 5;

    // An unusable key (not 16 characters) makes every POST fail at once.
    QivHttp(engine::WebClient& web, std::string_view aesSecret, double postTimeout = postTimeoutSeconds);

    // Answers arrive on the main thread from the web client's poll; none once `owner` has expired.
    void HttpPostJson(const std::string& url, const std::string& jsonBody, Success success, Fail fail,
                      std::weak_ptr<const void> owner);
    void HttpGET(const std::string& url, Success success, Fail fail, std::weak_ptr<const void> owner);

private:
    engine::WebClient& _web;
    std::optional<QivCipher> _cipher;
    double _postTimeout;
    engine::Logger _log{"QivHttp"};
};

}  // namespace QivNS
