// The game-facing port of the reward server; it owns the storage the operator console works on.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "rewardserver/ActivitySummary.h"
#include "rewardserver/AuditLog.h"
#include "rewardserver/ConfigHistory.h"
#include "rewardserver/DeviceChecks.h"
#include "rewardserver/FetchCounts.h"
#include "rewardserver/LimitedHttpServer.h"
#include "rewardserver/ReviewStore.h"
#include "rewardserver/ServerMetrics.h"
#include "rewardserver/ServerOptions.h"
#include "rewardserver/SqlDatabase.h"
#include "reward/transport/QivCipher.h"

namespace rewardserver {

class RewardServer {
  public:
    // Larger request bodies are refused with 413; what arrives of them is read and dropped, never kept. Chunked
    // bodies are refused with 411 and compressed ones with 415, before any of them is read.
    static constexpr size_t maxBodyBytes = 256 * 1024;
    // The game's request ids are 32 hex digits; anything much longer is not one.
    static constexpr size_t maxRequestIdLength = 64;

    struct Reply {
        int status = 200;
        std::string contentType = "text/plain";
        std::string body;
    };

    // Opens and migrates the database and adopts the configuration file. Throws std::runtime_error when the
    // configuration file or database cannot be used.
    explicit RewardServer(const ServerOptions& options);

    // Binds; returns the port, or -1 when the address cannot be bound.
    int Bind();
    // Serves until Stop(); requests already taken up are finished first.
    bool Listen();
    void Stop();

    // The encrypted POST paths, as the HTTP routes hand them their body and the peer's address.
    Reply HandlePost(const std::string& path, const std::string& body, const std::string& clientAddress = "");

    ReviewStore& reviews() { return _reviews; }
    ConfigHistory& configs() { return _configs; }
    ActivitySummary& summary() { return _summary; }
    AuditLog& audit() { return _audit; }
    ServerMetrics& metrics() { return _metrics; }

  private:
    void routes();
    Reply answerConfig(const std::string& body);
    Reply answerSubmit(const std::string& body, const std::string& clientAddress);
    Reply answerSettle(const std::string& body);
    Reply refused(const std::string& message) const;
    Reply answerWithdraw(const std::string& body);
    Reply encrypted(const std::string& json) const;
    std::string encryptedConfig();

    ServerOptions _options;
    QivNS::QivCipher _cipher;
    long long _schemaFound = 0;  // set while _database is opened, so declared before it
    std::unique_ptr<SqlDatabase> _database;
    ReviewStore _reviews;
    ConfigHistory _configs;
    ActivitySummary _summary;
    AuditLog _audit;
    FetchCounts _fetches;
    DeviceChecks _checks;
    ServerMetrics _metrics;
    // The served document encrypted once per version, not on every fetch.
    std::mutex _configAnswerMutex;
    long long _configAnswerVersion = -1;
    std::string _configAnswer;
    // The game always sends a length and never compresses.
    LimitedHttpServer _server{LimitedHttpServer::Limits{.lengthOnly = true}};
};

}  // namespace rewardserver
