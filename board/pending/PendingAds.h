// Temporary ad calls until the ad facade lands: no video is ever available and reviews are only logged.
#pragma once

#include <functional>
#include <string_view>

namespace board {

class PendingAds {
public:
    using Callback = std::function<void()>;

    // Filled in by CAd.instance.ad.ShowRewardAd: for now always the no-ad callback.
    static void ShowRewardAd(std::string_view scenes, std::string_view position, const Callback& success,
                             const Callback& skip, const Callback& noAd);
    // Filled in by CAd.instance.ad.ShowAdAnyway: for now the close callback runs at once.
    static void ShowAdAnyway(std::string_view scenes, std::string_view position, const Callback& close);
    // Filled in by CAd.RequestReview (opens the store page).
    static void RequestReview();
    // Filled in by CAd.AskForReviewNow / AskForReviewNowDeful (the store's review prompt).
    static void AskForReview(bool cashOut);
    // Filled in by CashOutManager.CashOutBool: cash-out stays off until the reward module opens it.
    static bool CashOutBool() { return false; }
};

}  // namespace board
