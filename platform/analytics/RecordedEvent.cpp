// JSON form of a recorded analytics event.
#include "platform/analytics/RecordedEvent.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

const char* typeName(const AnalyticsValue& value) {
    static constexpr const char* names[] = {"string", "double", "int64", "int32"};
    return names[value.index()];
}

}  // namespace

std::string toJsonLine(const RecordedEvent& event) {
    nlohmann::json params = nlohmann::json::array();
    for (const auto& parameter : event.parameters) {
        nlohmann::json value;
        std::visit([&](const auto& v) { value = v; }, parameter.value);
        params.push_back({{"name", parameter.name}, {"type", typeName(parameter.value)}, {"value", value}});
    }
    // Replace rather than throw on text that is not UTF-8: an event must never take the game down.
    return nlohmann::json{{"event", event.name}, {"params", params}}.dump(-1, ' ', false,
                                                                          nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
