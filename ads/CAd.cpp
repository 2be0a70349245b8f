// The facade's own operations: start-up of the back end, device calls and the review prompt's limits.
#include "ads/CAd.h"

#include "ads/AdPlatform.h"
#include "ads/CAdTovix.h"
#include "analytics/CData.h"
#include "analytics/CDataEvenName.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "services/audio/MusicUtil.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"

namespace Voltrel::Ad {

namespace {

// Gives the game one entry to ads and device services, kept as a singleton of the running engine.
// Init creates the back end from the platform set's mediation and keeps it in `ad`, so mediation
// must be in place by then; device calls look the plugin up afresh each time. Review prompts go
// through takeReviewTurn, which both prompt paths share, so either one uses up the other's turn
// for the run.
platform::DevicePlugin& device() { return *AdPlatform::of(engine::Engine::current()).device; }

}  // namespace

CAd& CAd::instance() { return engine::Engine::current().singleton<CAd>(); }

CAdBase& CAd::Ad() {
    CAd& facade = instance();
    if (!facade.ad) {
        facade._log.line(" ad asked for before Init: starting it now");
        facade.Init();
    }
    return *facade.ad;
}

void CAd::Init() {
    if (ad) return;
    Voltrel::Analytics::CData::LogEvent(Voltrel::Analytics::CDataEvenName::C_Init);
    auto backEnd = std::make_shared<CAdTovix>(AdPlatform::of(engine::Engine::current()).mediation);
    // Stored before its Init runs, so a call to Ad() made during that Init finds the back end
    // instead of starting a second one.
    ad = backEnd;
    backEnd->Init();
    isOK = true;
    // Short vibrations are the light haptic, long ones the device's standard vibration.
    ToolUtil::MusicUtil::Instance().setVibrator([](ToolUtil::ShakeType type) {
        if (type == ToolUtil::ShakeType::Short) return instance().vibrateShort();
        device().vibrateLong();
    });
}

std::string CAd::getCountry() { return device().getCountry(); }

std::string CAd::getISO3Country() {
    const std::string code = device().getISO3Country();
    _log.line(" getISO3Country ", code);
    Voltrel::Analytics::CData::LogEvent("ISO3Country_" + code);
    return code;
}

void CAd::openURL(const std::string& url) { device().openURL(url); }

void CAd::navigateToMarket() { device().navigateToMarket(); }

// No turn is taken here, so this neither counts towards the limit nor is stopped by it.
void CAd::RequestReview() { device().navigateToMarket(); }

void CAd::shareApp() { device().shareApp(); }

void CAd::vibrateLong() { device().vibrateLong(); }

void CAd::vibrateShort() { device().vibrateShort(); }

bool CAd::takeReviewTurn() {
    if (isReview) return false;
    // Marked before the count is read, so a run that finds the limit reached does not look again.
    // With 4 stored, the code below writes 5 and returns true; the next run reads 5 and returns
    // false.
    isReview = true;
    auto& prefs = engine::Engine::current().prefs();
    const int shown = prefs.getInt(kReviewCountKey, 0);
    if (shown >= kMaxReviewPrompts) return false;
    prefs.setInt(kReviewCountKey, shown + 1);
    return true;
}

void CAd::AskForReviewNow() {
    if (isReview) return;
    if (!_ratingPanelShows || !_ratingPanelShows()) {
        _log.line(" AskForReviewNow: no rating panel to show; the prompt waits for a later level");
        return;
    }
    if (takeReviewTurn()) MessageCenter::DispatchMessage(CashOutInfo::OpenEvaluation);
}

void CAd::AskForReviewNowDeful() {
    if (takeReviewTurn()) device().navigateToMarket();
}

}  // namespace Voltrel::Ad
