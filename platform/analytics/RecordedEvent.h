// One event as the local analytics stand-in kept it.
#pragma once

#include <string>
#include <vector>

#include "platform/analytics/AnalyticsService.h"

namespace platform {

struct RecordedEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

// {"event":name,"params":[{"name":..,"type":"string"|"double"|"int64"|"int32","value":..},..]}
std::string toJsonLine(const RecordedEvent& event);

}  // namespace platform
