// The reference reward server: configuration, redeem submission, settle, server time and a bitcoin price.
#pragma once

#include <httplib.h>

#include <string>

#include "devserver/ReviewStore.h"
#include "devserver/ServerOptions.h"
#include "engine/core/Log.h"
#include "reward/transport/QivCipher.h"

namespace rewardserver {

class RewardServer {
public:
    // Limits that keep one peer from taking the server's memory or all of its workers.
    static constexpr size_t maxBodyBytes = 256 * 1024;
    static constexpr time_t readTimeoutSeconds = 5;
    static constexpr time_t writeTimeoutSeconds = 5;
    static constexpr size_t workerCount = 16;  // connections served at once

    struct Reply {
        int status = 200;
        std::string contentType = "text/plain";
        std::string body;
    };

    // Throws std::runtime_error when the configuration file or database cannot be used.
    explicit RewardServer(const ServerOptions& options);

    // Binds; returns the port, or -1 when the address cannot be bound.
    int Bind();
    // Serves until Stop().
    bool Listen();
    void Stop();

    // The encrypted POST paths, as the HTTP routes hand them their body.
    Reply HandlePost(const std::string& path, const std::string& body);

private:
    void routes();
    Reply answerConfig(const std::string& body);
    Reply answerSubmit(const std::string& body);
    Reply answerSettle(const std::string& body);
    Reply encrypted(const std::string& json) const;

    ServerOptions _options;
    QivNS::QivCipher _cipher;
    std::string _configText;
    ReviewStore _reviews;
    httplib::Server _server;
    engine::Logger _log{"RewardServer"};
};

}  // namespace rewardserver
