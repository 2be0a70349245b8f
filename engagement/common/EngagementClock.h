// The time every engagement feature keys its days to: the network clock (device time until the server answers).
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/DeviceClock.h"

namespace engine {
class PreferenceStore;
}

namespace Voltrel::Engagement {

struct EngagementClock {
    static engine::LocalTime Now();
    // Calendar days from `from` to `to` (same date 0, next date 1, negative when `to` lies before `from`).
    static int DayDifference(engine::LocalTime from, engine::LocalTime to);
    // A stored "yyyy-MM-dd HH:mm:ss", or nullopt (logged) when it is missing or unreadable.
    static std::optional<engine::LocalTime> Stored(const engine::PreferenceStore& prefs, std::string_view key);
};

}  // namespace Voltrel::Engagement
