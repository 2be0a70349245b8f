// Time stamps from servers turned into the device's local date-time.
#pragma once

#include <cstdint>

#include "engine/core/DeviceClock.h"

namespace ToolUtil {

struct DateTimeUtil {
    // Eleven or more digits are milliseconds since 1970-01-01 00:00:00 UTC, fewer are seconds.
    static engine::LocalTime GetTime(std::int64_t timeStamp);
};

}  // namespace ToolUtil
