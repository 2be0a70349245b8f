// Every stored key of the gift chest, the award marquee and the diamond exchange, in one table.
#pragma once

#include <string>
#include <string_view>

namespace Voltrel::CashOut {

struct EngagementKeys {
    // 0 before the first gift chest was collected, then 1, 2 or 3: the next chest's reward.
    static constexpr std::string_view CashOutChestCount = "CashOutChestCount";

    // Start of the three-day challenge, "yyyy-MM-dd HH:mm:ss".
    static constexpr std::string_view CashOutAwardMarqueeDay = "CashOutAwardMarqueeDay";
    // 1 once the challenge is over (reward collected or time up).
    static constexpr std::string_view CashOutAwardMarqueeFinish = "CashOutAwardMarqueeFinish";
    static std::string MarqueeLevel(int day) { return "CashOutAwardMarquee_Level" + std::to_string(day); }
    static std::string MarqueeOpenChest(int day) { return "CashOutAwardMarqueeOpenChest" + std::to_string(day); }
    static std::string MarqueeAD(int day) { return "CashOutAwardMarqueeAD" + std::to_string(day); }
    // 1 once that day's task set was complete.
    static std::string MarqueeFinish(int day) { return std::string(CashOutAwardMarqueeFinish) + std::to_string(day); }

    // Per diamond offer: end of its window, diamonds counted in it, stage (0, 1, 2 redeemable, 3 redeemed).
    static std::string DiamondViewTime(int offer) { return "CashOutDiamondViewTime" + std::to_string(offer); }
    static std::string DiamondCount(int offer) { return "CashOutDiamondCount" + std::to_string(offer); }
    static std::string DiamondState(int offer) { return "CashOutDiamondState" + std::to_string(offer); }
};

}  // namespace Voltrel::CashOut
