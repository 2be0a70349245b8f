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
    // The reward module's request id of the phone order, from its submission until the server's decision is final.
    static constexpr std::string_view IPhone12OrderRequest = "IPhone12OrderRequest";

    // Gift chest: 0 before the first one was collected, then 1, 2 or 3, the next chest's reward.
    static constexpr std::string_view CashOutChestCount = "CashOutChestCount";

    // Award marquee: the challenge's start ("yyyy-MM-dd HH:mm:ss"), 1 once it is over, and per challenge day
    // the levels, gifts and videos counted and 1 once that day's task set was complete.
    static constexpr std::string_view CashOutAwardMarqueeDay = "CashOutAwardMarqueeDay";
    static constexpr std::string_view CashOutAwardMarqueeFinish = "CashOutAwardMarqueeFinish";
    static std::string MarqueeLevel(int day) { return "CashOutAwardMarquee_Level" + std::to_string(day); }
    static std::string MarqueeOpenChest(int day) { return "CashOutAwardMarqueeOpenChest" + std::to_string(day); }
    static std::string MarqueeAD(int day) { return "CashOutAwardMarqueeAD" + std::to_string(day); }
    static std::string MarqueeFinish(int day) { return std::string(CashOutAwardMarqueeFinish) + std::to_string(day); }

    // Diamond exchange, per offer: end of its window, diamonds counted in it, stage (0, 1, 2 redeemable,
    // 3 redeemed).
    static std::string DiamondViewTime(int offer) { return "CashOutDiamondViewTime" + std::to_string(offer); }
    static std::string DiamondCount(int offer) { return "CashOutDiamondCount" + std::to_string(offer); }
    static std::string DiamondState(int offer) { return "CashOutDiamondState" + std::to_string(offer); }
    // The reward module's request id of an offer's redeem.
    static std::string DiamondRequest(int offer) { return "CashOutDiamondRequest" + std::to_string(offer); }
};

}  // namespace Voltrel::Engagement
