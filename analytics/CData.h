// The one gateway from game code to the analytics service; every call is dropped until the service is ready.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsService.h"

namespace Voltrel::Analytics {

// All state lives with the running engine, so each engine starts with a gateway that is not ready.
class CData {
public:
    // The service events go to; held by reference, so it must outlive the engine's use of it.
    static void SetService(platform::AnalyticsService* service);
    static platform::AnalyticsService* Service();
    // Runs the service's dependency check; on success the gateway opens, collection is switched on and a new
    // visit is counted after 30 minutes of inactivity.
    static void StartService(platform::AnalyticsService& service);
    static bool isOK();
    static void SetOK();  // once open the gateway stays open

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName, const char* parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName, double parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName, std::int32_t parameterValue);
    static void LogAdEvent(std::string_view name, std::string_view scenes, std::string_view position);
    static void GameBegin(std::string_view gameType, std::string_view levelID);
    static void GameEnd(std::string_view gameType, std::string_view levelID, int result);

    // One event with any number of typed parameters (the reward module's reports carry several).
    static void LogEventWith(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters);

    void sso() {}
};

}  // namespace Voltrel::Analytics
