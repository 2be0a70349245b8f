// The hosted analytics service as the game sees it: named events with typed parameters.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<std::string, double, std::int64_t, std::int32_t>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Reports whether the client library can run on this device; `done` runs on the main thread.
    virtual void checkDependencies(std::function<void(bool ok)> done) = 0;
    virtual void setCollectionEnabled(bool enabled) = 0;
    // Inactivity after which the service counts a new visit.
    virtual void setSessionTimeout(std::chrono::seconds timeout) = 0;
    virtual void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace platform
