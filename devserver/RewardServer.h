// The reference reward server: configuration, redeem submission, settle, server time and a bitcoin price.
#pragma once

#include <string>

#include "devserver/LimitedHttpServer.h"
#include "devserver/ReviewStore.h"
#include "devserver/ServerOptions.h"
#include "engine/core/Log.h"
#include "reward/transport/QivCipher.h"

namespace rewardserver {

class RewardServer {
public:
    // Larger request bodies are refused with 413; what arrives of them is read and dropped, never kept.
    static constexpr size_t maxBodyBytes = 256 * 1024;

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
    LimitedHttpServer _server{LimitedHttpServer::Limits{}};
    engine::Logger _log{"RewardServer"};
};

}  // namespace rewardserver
