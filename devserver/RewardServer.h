// The reference reward server: configuration, redeem submission, server time and a bitcoin price.
#pragma once

#include <httplib.h>

#include <string>

#include "devserver/ReviewStore.h"
#include "devserver/ServerOptions.h"
#include "reward/transport/QivCipher.h"

namespace rewardserver {

class RewardServer {
public:
    // Throws std::runtime_error when the configuration file or database cannot be used.
    explicit RewardServer(const ServerOptions& options);

    // Binds; returns the port, or -1 when the address cannot be bound.
    int Bind();
    // Serves until Stop().
    bool Listen();
    void Stop();

private:
    void routes();
    void answerConfig(const httplib::Request& request, httplib::Response& response);
    void answerSubmit(const httplib::Request& request, httplib::Response& response);
    void answerEncrypted(httplib::Response& response, const std::string& json);

    ServerOptions _options;
    QivNS::QivCipher _cipher;
    std::string _configText;
    ReviewStore _reviews;
    httplib::Server _server;
};

}  // namespace rewardserver
