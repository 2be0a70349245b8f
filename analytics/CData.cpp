// Analytics gateway: forwards events to the service once its dependency check has passed.
#include "analytics/CData.h"

#include <chrono>
#include <string>

#include "analytics/CDataEvenName.h"
#include "engine/runtime/Engine.h"

namespace Voltrel::Analytics {

namespace {

// Passes game events on to the analytics service, or drops them. The readiness mark and the
// service pointer sit in one state object per engine and are set independently, in either order.
// The LogEvent overloads, LogAdEvent, GameBegin and GameEnd build typed parameters and end in
// LogEventWith, the one place that checks whether an event may go out.
struct GatewayState {
    bool ok = false;
    platform::AnalyticsService* service = nullptr;
};

// Null when no engine exists, so callers test the result before using it.
GatewayState* state() { return engine::Engine::exists() ? &engine::Engine::current().singleton<GatewayState>() : nullptr; }

platform::AnalyticsParameter parameter(std::string_view name, platform::AnalyticsValue value) {
    return {std::string(name), std::move(value)};
}

}  // namespace

void CData::SetService(platform::AnalyticsService* service) {
    // Setting null stops events without resetting ok; a service set afterwards receives them at
    // once.
    if (auto* gateway = state()) gateway->service = service;
}

platform::AnalyticsService* CData::Service() {
    auto* gateway = state();
    return gateway ? gateway->service : nullptr;
}

void CData::StartService(platform::AnalyticsService& service) {
    SetService(&service);
    // The callback keeps a reference to the service, which must still exist when the check
    // answers. After a failed check the service stays registered but receives no events.
    service.checkDependencies([&service](bool ok) {
        if (!ok) return;
        SetOK();
        service.setCollectionEnabled(true);
        service.setSessionTimeout(std::chrono::minutes(30));
    });
}

bool CData::isOK() {
    auto* gateway = state();
    // Reports the dependency check alone; it can be true with no service set.
    return gateway && gateway->ok;
}

void CData::SetOK() {
    if (auto* gateway = state()) gateway->ok = true;
}

void CData::LogEventWith(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters) {
    auto* gateway = state();
    // Events that arrive too early are lost, not queued.
    if (!gateway || !gateway->ok || !gateway->service) return;
    gateway->service->logEvent(name, parameters);
}

void CData::LogEvent(std::string_view name) { LogEventWith(name, {}); }

void CData::LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue) {
    LogEventWith(name, {parameter(parameterName, std::string(parameterValue))});
}

void CData::LogEvent(std::string_view name, std::string_view parameterName, const char* parameterValue) {
    // Null becomes an empty text, since a string_view must not be built from a null pointer. The
    // explicit string_view selects the other overload; a plain const char* would call this one
    // again without end.
    LogEvent(name, parameterName, std::string_view(parameterValue ? parameterValue : ""));
}

void CData::LogEvent(std::string_view name, std::string_view parameterName, double parameterValue) {
    LogEventWith(name, {parameter(parameterName, parameterValue)});
}

void CData::LogEvent(std::string_view name, std::string_view parameterName, std::int64_t parameterValue) {
    LogEventWith(name, {parameter(parameterName, parameterValue)});
}

// Without this overload a plain int argument would be ambiguous between double and int64_t.
void CData::LogEvent(std::string_view name, std::string_view parameterName, std::int32_t parameterValue) {
    LogEventWith(name, {parameter(parameterName, parameterValue)});
}

void CData::LogAdEvent(std::string_view name, std::string_view scenes, std::string_view position) {
    LogEventWith(name, {parameter("ad_scenes", std::string(scenes)), parameter("ad_position", std::string(position))});
}

void CData::GameBegin(std::string_view gameType, std::string_view levelID) {
    LogEventWith(CDataEvenName::C_Game_Level_Start,
         {parameter("gameType", std::string(gameType)), parameter("levelID", std::string(levelID))});
}

void CData::GameEnd(std::string_view gameType, std::string_view levelID, int result) {
    LogEventWith(CDataEvenName::C_Game_Level_End, {parameter("gameType", std::string(gameType)),
                                           parameter("levelID", std::string(levelID)),
                                           parameter("result", static_cast<std::int64_t>(result))});
}

}  // namespace Voltrel::Analytics
