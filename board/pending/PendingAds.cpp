// Log lines for the temporary ad calls, so QA can see where a video would have been asked for.
#include "board/pending/PendingAds.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace board {

namespace {

const engine::Logger kLog{"PendingAds"};

// Kept with the engine, so every engine (and every test) starts without videos.
struct VideoOutcomeSetting {
    PendingAds::VideoOutcome outcome = PendingAds::VideoOutcome::NoAd;
};

}  // namespace

void PendingAds::SetVideoOutcome(VideoOutcome outcome) {
    engine::Engine::current().singleton<VideoOutcomeSetting>().outcome = outcome;
}

void PendingAds::ShowRewardAd(std::string_view scenes, std::string_view position, const Callback& success,
                              const Callback& skip, const Callback& noAd) {
    switch (engine::Engine::current().singleton<VideoOutcomeSetting>().outcome) {
        case VideoOutcome::Paid:
            kLog.line("rewarded video ", scenes, "/", position, ": watched");
            if (success) success();
            return;
        case VideoOutcome::Skipped:
            kLog.line("rewarded video ", scenes, "/", position, ": skipped");
            if (skip) skip();
            return;
        case VideoOutcome::NoAd:
            kLog.line("rewarded video ", scenes, "/", position, ": no ad");
            if (noAd) noAd();
            return;
    }
}

void PendingAds::ShowAdAnyway(std::string_view scenes, std::string_view position, const Callback& close) {
    kLog.line("interstitial ", scenes, "/", position, ": none shown");
    if (close) close();
}

void PendingAds::RequestReview() { kLog.line("review requested: store page"); }

void PendingAds::AskForReview(bool cashOut) { kLog.line("review prompt asked (cash-out ", cashOut ? "on" : "off", ")"); }

}  // namespace board
