// The hosted remote-configuration service: in-app defaults, fetch and activate, typed values.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/services/ServiceTask.h"

namespace platform {

using RemoteValue = std::variant<std::int64_t, double, std::string, bool>;

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

struct RemoteFetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    std::chrono::sys_seconds fetchTime{};
    std::chrono::sys_seconds throttledEndTime{};
};

// Every continuation runs on the main thread.
class RemoteConfig {
public:
    using Done = std::function<void(const ServiceTask&)>;

    virtual ~RemoteConfig() = default;
    virtual void setDefaults(std::map<std::string, RemoteValue> defaults, Done done) = 0;
    virtual void fetch(std::chrono::seconds cacheExpiration, Done done) = 0;
    // Makes the last fetched values the active ones.
    virtual void activate(Done done) = 0;
    virtual RemoteFetchInfo info() const = 0;

    // The active value, else the default, else zero / empty.
    virtual std::int64_t getLong(const std::string& key) const = 0;
    virtual double getDouble(const std::string& key) const = 0;
    virtual std::string getString(const std::string& key) const = 0;
};

}  // namespace platform
