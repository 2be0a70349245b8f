// Log lines for the temporary ad calls, so QA can see where a video would have been asked for.
#include "board/pending/PendingAds.h"

#include "engine/core/Log.h"

namespace board {

namespace {
const engine::Logger kLog{"PendingAds"};
}

void PendingAds::ShowRewardAd(std::string_view scenes, std::string_view position, const Callback&, const Callback&,
                              const Callback& noAd) {
    kLog.line("rewarded video ", scenes, "/", position, ": no ad");
    if (noAd) noAd();
}

void PendingAds::ShowAdAnyway(std::string_view scenes, std::string_view position, const Callback& close) {
    kLog.line("interstitial ", scenes, "/", position, ": none shown");
    if (close) close();
}

void PendingAds::RequestReview() { kLog.line("review requested: store page"); }

void PendingAds::AskForReview(bool cashOut) { kLog.line("review prompt asked (cash-out ", cashOut ? "on" : "off", ")"); }

}  // namespace board
