// Temporary ad calls until the ad facade lands: no video is available unless a test says how the next one ends,
// and reviews are only logged.
#pragma once

#include <functional>
#include <string_view>

namespace board {

class PendingAds {
public:
    using Callback = std::function<void()>;
    enum class VideoOutcome { NoAd, Paid, Skipped };

    // Filled in by CAd.instance.ad.ShowRewardAd: runs the callback of the running engine's video outcome.
    static void ShowRewardAd(std::string_view scenes, std::string_view position, const Callback& success,
                             const Callback& skip, const Callback& noAd);
    // How every later rewarded video of the running engine ends (no ad until set).
    static void SetVideoOutcome(VideoOutcome outcome);
    // Filled in by CAd.instance.ad.ShowAdAnyway: for now the close callback runs at once.
    static void ShowAdAnyway(std::string_view scenes, std::string_view position, const Callback& close);
    // Filled in by CAd.RequestReview (opens the store page).
    static void RequestReview();
    // Filled in by CAd.AskForReviewNow / AskForReviewNowDeful (the store's review prompt).
    static void AskForReview(bool cashOut);
};

}  // namespace board
