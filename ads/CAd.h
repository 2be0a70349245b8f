// The ad facade every game screen calls: the active back end plus the device services (review, share, country).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/CAdBase.h"
#include "engine/core/Log.h"

namespace Voltrel::Ad {

class CAd {
public:
    static constexpr const char* TAG = "Voltrel CAd";
    static constexpr const char* kReviewCountKey = "VoltrelAskForReviewNowNum";
    static constexpr int kMaxReviewPrompts = 5;

    // The running engine's facade, made on first use.
    static CAd& instance();

    // The active back end; set by Init. Before Init, Ad() runs Init first so an early caller still gets an
    // answer.
    std::shared_ptr<CAdBase> ad;
    bool isOK = false;
    bool isReview = false;

    static CAdBase& Ad();

    // Creates the mediation back end and runs its Init; a second call does nothing.
    void Init();

    std::string getCountry();
    std::string getISO3Country();
    void openURL(const std::string& url);
    void navigateToMarket();
    void RequestReview();
    void shareApp();
    void vibrateLong();
    void vibrateShort();

    // At most once per run and kMaxReviewPrompts times per installation: opens the game's rating panel. A turn
    // is only taken when the panel can show.
    void AskForReviewNow();
    // Whether the game's rating panel would show now; installed by the cash-out core (none: it would not).
    void SetRatingPanelQuery(std::function<bool()> canShow) { _ratingPanelShows = std::move(canShow); }
    // Same guard and counter, but opens the store page instead.
    void AskForReviewNowDeful();

private:
    bool takeReviewTurn();
    std::function<bool()> _ratingPanelShows;
    engine::Logger _log{TAG};
};

}  // namespace Voltrel::Ad
