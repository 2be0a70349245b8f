// Local stand-ins for the hosted services: the dependency check, push messaging and remote configuration.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "platform/services/PushMessaging.h"
#include "platform/services/RemoteConfig.h"

namespace engine {
class Engine;
}

namespace platform {

class LocalDependencies final : public ServiceDependencies {
public:
    // The check takes a moment, as on a device: a script's first commands come before its answer.
    static constexpr double kCheckSeconds = 0.5;

    LocalDependencies(engine::Engine& engine, bool available) : _engine(engine), _available(available) {}
    void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override;

private:
    engine::Engine& _engine;
    bool _available;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
};

class LocalPushMessaging final : public PushMessaging {
public:
    // The token is made once and kept in `tokenFile` (empty: a new one each run).
    LocalPushMessaging(engine::Engine& engine, const std::filesystem::path& tokenFile);

    void getToken(std::function<void(const ServiceTask&, const std::string& token)> done) override;
    void setMessageReceived(std::function<void(const PushMessage&)> handler) override {
        _onMessage = std::move(handler);
    }
    void setTokenReceived(std::function<void(const std::string& token)> handler) override {
        _onToken = std::move(handler);
    }
    void requestPermission(std::function<void(const ServiceTask&)> done) override;

    // A message arriving from the service; false when nobody subscribed.
    bool deliver(const PushMessage& message);
    const std::string& token() const { return _token; }

private:
    engine::Engine& _engine;
    std::string _token;
    std::function<void(const PushMessage&)> _onMessage;
    std::function<void(const std::string&)> _onToken;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
};

class LocalRemoteConfig final : public RemoteConfig {
public:
    enum class ForcedFetch { Success, Failure, Throttled, Pending };

    // `source`: a JSON object of key → value in a file, or at an http(s) URL; empty: no new values.
    LocalRemoteConfig(engine::Engine& engine, std::string source);
    ~LocalRemoteConfig() override;

    void setDefaults(std::map<std::string, RemoteValue> defaults, Done done) override;
    void fetch(std::chrono::seconds cacheExpiration, Done done) override;
    void activate(Done done) override;
    RemoteFetchInfo info() const override { return _info; }
    std::int64_t getLong(const std::string& key) const override;
    double getDouble(const std::string& key) const override;
    std::string getString(const std::string& key) const override;

    // How the next fetch ends, whatever the source says.
    void forceNextFetch(ForcedFetch outcome) { _forced = outcome; }

    // Parses a fetched document; nullopt when it is not a JSON object of plain values.
    static std::optional<std::map<std::string, RemoteValue>> parseValues(const std::string& text);

private:
    void finishFetch(std::optional<std::string> text, const std::string& error, const Done& done);
    void fail(FetchFailureReason reason, const std::string& why, const Done& done);
    const RemoteValue* find(const std::string& key) const;
    void post(std::function<void()> step);

    engine::Engine& _engine;
    std::string _source;
    std::optional<ForcedFetch> _forced;
    std::map<std::string, RemoteValue> _defaults;
    std::map<std::string, RemoteValue> _fetched;
    std::map<std::string, RemoteValue> _active;
    RemoteFetchInfo _info;
    std::jthread _reader;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    engine::Logger _log{"LocalRemoteConfig"};
};

}  // namespace platform
