// Every stored key of the engagement features, in one table.
#pragma once

#include <string>
#include <string_view>

namespace Voltrel::Engagement {

struct EngagementKeys {
    // Daily sign-in and online time.
    static constexpr std::string_view SignViewDayIndex = "SignViewDayIndex";
    static constexpr std::string_view SignViewDay = "SignViewDay";
    static constexpr std::string_view AMClaimIndex = "AMClaimIndex";
    static constexpr std::string_view OnlineOftenMinutes = "OnlineOftenMinutes";
    static constexpr std::string_view OnlineOftenSeconds = "OnlineOftenSeconds";
    // Whole hours of the online time, which the minutes and seconds alone would lose.
    static constexpr std::string_view OnlineOftenHours = "OnlineOftenHours";

    // Daily tasks: the day-of-month, kept for older saves, and the full date the counters belong to.
    static constexpr std::string_view DailytaskDay = "DailytaskDay";
    static constexpr std::string_view DailytaskDate = "DailytaskDate";
    static constexpr std::string_view NextDay = "NextDay";
    static std::string TaskPP(int row) { return "TaskPP" + std::to_string(row); }

    // Prize wheel and phone prize.
    static constexpr std::string_view DailySpinLastTime = "DailySpinLastTime";
    static constexpr std::string_view signIphone = "signIphone";
    static constexpr std::string_view signIphoneLastTime = "signIphoneLastTime";
    static std::string IPhoneTaskeOnClick(int task) { return "IPhoneTaskeOnClick" + std::to_string(task); }
};

}  // namespace Voltrel::Engagement
