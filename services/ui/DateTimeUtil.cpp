// UTC time stamps to local wall-clock time.
#include "services/ui/DateTimeUtil.h"

#include <ctime>
#include <string>

namespace ToolUtil {

// Cuts the stamp to whole seconds, lets localtime_r apply the device's time zone and daylight
// saving, and rebuilds the resulting calendar fields as a chrono time that reads as the wall
// clock.
engine::LocalTime DateTimeUtil::GetTime(std::int64_t timeStamp) {
    // Length of the decimal text: 1700000000 has 10 characters and is taken as seconds,
    // 1700000000000 has 13 and is divided down to the same second.
    const bool milliseconds = std::to_string(timeStamp).size() >= 11;
    const std::time_t utc = static_cast<std::time_t>(milliseconds ? timeStamp / 1000 : timeStamp);
    std::tm local{};
    localtime_r(&utc, &local);
    // tm counts years from 1900 and months from 0.
    const auto day = std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                                 std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                                 std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    return std::chrono::sys_days(day) + std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
           std::chrono::seconds(local.tm_sec);
}

}  // namespace ToolUtil
