// The simulated network's timing: notifications one frame after their cause, videos on game time, loads that
// refill after a delay, and the overlays a player taps.
#include "platform/ads/SimulatedAdNetwork.h"

#include <cmath>

#include "engine/render/DrawLayer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/device/KeptToken.h"

namespace platform {

namespace {

// Plays an ad network inside the engine: it keeps a stock of rewarded and interstitial ads, covers
// the screen with its own overlays and tells the listeners what happened. A successful show call
// uses up the stock, starts the next load and plays the ad; the timer, the close button or the
// back key then ends it. Start and failure notifications go through post and so come after the
// show call, while closing an open ad notifies directly. The scheduled callbacks capture a bare
// this, so each is handed to the scheduler together with _alive.
const AdInfo kInfo{"simulated"};

std::string sessionToken() {
    // A file that is never kept: a fresh token per run.
    return keptToken({});
}

engine::Text& addText(engine::SceneObject& parent, std::string name, std::string text, float size,
                      engine::Vec2 box, engine::Vec3 position) {
    engine::SceneObject& object = parent.createChild(std::move(name));
    object.setSize(box);
    object.setLocalPosition(position);
    auto& label = object.addComponent<engine::Text>(std::move(text));
    label.setFontSize(size);
    // A label lies over its button or panel, so it must let the tap through.
    label.setCatchesTaps(false);
    return label;
}

engine::Button& addCloseButton(engine::SceneObject& parent, std::string name, engine::Vec3 position,
                               std::function<void()> onClick) {
    engine::SceneObject& object = parent.createChild(std::move(name));
    object.setSize({140, 140});
    object.setLocalPosition(position);
    object.addComponent<engine::Image>("Sprites/Button_Orange");
    auto& button = object.addComponent<engine::Button>();
    button.clicked().add(std::move(onClick));
    addText(object, "Text", "X", 70, {140, 140}, {0, 0, 0});
    return button;
}

// The ad covers the game, so the back key is the ad's own close button, never a panel behind it.
void closeOnBack(engine::SceneObject& overlay, engine::Button& close) {
    overlay.addComponent<engine::BackButton>().Targets.emplace_back(&close);
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(engine::Engine& engine, AdNetworkSettings settings)
    : _engine(engine), _settings(std::move(settings)) {
    // Without a save folder the path is empty, as in sessionToken, so the device id is then fresh
    // in each run too.
    const std::string deviceId =
        keptToken(_settings.saveFolder.empty() ? std::filesystem::path{} : _settings.saveFolder / "device_id");
    // Filled by position in the order StaticInfo declares its fields, so reordering that struct
    // would silently mix up these strings. The device id serves as both deviceid and uid.
    _info = {_settings.gameName, _settings.packageName, _settings.appVersion, deviceId, "linux", "", deviceId,
             sessionToken()};
    load(_rewarded, _settings.fillRewarded);
    load(_interstitialStock, _settings.fillInterstitial);
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

void SimulatedAdNetwork::post(std::function<void()> step) { _engine.scheduler().after(0, std::move(step), _alive); }

// Tries to fill the stock once. A miss schedules another try after loadSeconds, and so on until a
// draw lands below fill; a fill of 1 or more succeeds without drawing.
void SimulatedAdNetwork::load(Inventory& inventory, double fill) {
    // The timer that led here has already fired, so its handle is cleared before reload could
    // cancel it.
    inventory.loading = 0;
    if (fill >= 1 || _fillRandom.unit() < fill) {
        inventory.loaded = true;
        return;
    }
    reload(inventory, fill);
}

void SimulatedAdNetwork::reload(Inventory& inventory, double fill) {
    inventory.loaded = false;
    // Leaves one pending load per inventory. The callback holds the inventory by reference, which
    // works because both inventories are members of this object.
    if (inventory.loading) _engine.scheduler().cancel(inventory.loading);
    inventory.loading =
        _engine.scheduler().after(_settings.loadSeconds, [this, &inventory, fill] { load(inventory, fill); }, _alive);
}

// Asking can change the answer: a NoAd entry at the front of the queue uses up one of its
// notReadyAnswers per call. With 2 left, two calls say no, the second drops the entry, and the
// third looks at the stock.
bool SimulatedAdNetwork::isRewardedReady() {
    if (!_rewarded.available) return false;
    if (!_queued.empty() && _queued.front().outcome == RewardedOutcome::NoAd) {
        if (--_queued.front().notReadyAnswers <= 0) _queued.pop_front();
        return false;
    }
    return rewardedStocked();
}

void SimulatedAdNetwork::showRewarded(const std::string& placement) {
    // Reads the stock directly, because isRewardedReady could use up a queued answer. An open
    // video also refuses the call, so two never overlap.
    if (!_rewarded.available || !_rewarded.loaded || _video) {
        post([this] {
            if (auto listener = _rewardedListener.lock())
                listener->onRewardedVideoAdPlayFail(kRewardedUnit, -1, "no video loaded");
        });
        return;
    }
    reload(_rewarded, _settings.fillRewarded);
    playVideo(placement);
}

void SimulatedAdNetwork::playVideo(const std::string& placement) {
    std::optional<RewardedOutcome> outcome;
    // Takes the first outcome that can be played and drops NoAd entries before it: NoAd, Fail,
    // Reward plays Fail and leaves Reward for the next video. With nothing queued, outcome stays
    // empty and the video runs its full time.
    while (!_queued.empty() && !outcome) {
        if (_queued.front().outcome != RewardedOutcome::NoAd) outcome = _queued.front().outcome;
        _queued.pop_front();
    }
    _log.line("rewarded video for ", placement);
    const auto playStart = [this] {
        if (auto listener = _rewardedListener.lock()) listener->onRewardedVideoAdPlayStart(kRewardedUnit, kInfo);
    };
    if (outcome == RewardedOutcome::Fail) {
        post(playStart);
        post([this] {
            if (auto listener = _rewardedListener.lock())
                listener->onRewardedVideoAdPlayFail(kRewardedUnit, 3, "the video could not be played");
        });
        return;
    }
    openVideoOverlay();
    post(playStart);
    if (outcome) {
        const bool earned = outcome == RewardedOutcome::Reward;
        post([this, earned] {
            // The player may have closed the video before this step runs; without the check the
            // listener would hear of the close twice.
            if (_video) endVideo(earned);
        });
        return;
    }
    _videoLeft = _settings.videoSeconds;
    _videoTick = _engine.scheduler().every(1, 1, [this] {
        _videoLeft -= 1;
        // A video of 2.5 seconds opens at "3" and then shows "2" and "1"; max keeps a late tick
        // from going below zero.
        if (_countdown) _countdown->setText(std::to_string(static_cast<int>(std::ceil(std::max(0.0, _videoLeft)))));
    }, _alive);
    _videoEnd = _engine.scheduler().after(_settings.videoSeconds, [this] { endVideo(true); }, _alive);
}

void SimulatedAdNetwork::endVideo(bool earned) {
    _engine.scheduler().cancel(_videoTick);
    _engine.scheduler().cancel(_videoEnd);
    _videoTick = _videoEnd = 0;
    // The overlay goes before the listener is told, so _video no longer blocks a new video
    // requested from within the callbacks. The reward is reported before the close.
    removeOverlay(_video);
    auto listener = _rewardedListener.lock();
    if (!listener) return;
    if (earned) listener->onReward(kRewardedUnit, kInfo);
    listener->onRewardedVideoAdClosed(kRewardedUnit, kInfo);
}

// Closing early ends the video without a reward; only the full time or a queued Reward earns one.
void SimulatedAdNetwork::closeVideo() {
    if (_video) endVideo(false);
}

bool SimulatedAdNetwork::isInterstitialReady() { return interstitialStocked(); }

void SimulatedAdNetwork::showInterstitial(const std::string& placement) {
    if (!isInterstitialReady()) {
        // Reports a close with no show before it, so a caller waiting for the close still goes on.
        post([this] {
            if (auto listener = _interstitialListener.lock()) listener->onInterstitialAdClose(kInterstitialUnit, kInfo);
        });
        return;
    }
    _log.line("interstitial for ", placement);
    reload(_interstitialStock, _settings.fillInterstitial);
    openInterstitialOverlay();
    post([this] {
        if (auto listener = _interstitialListener.lock()) listener->onInterstitialAdShow(kInterstitialUnit, kInfo);
    });
}

void SimulatedAdNetwork::closeInterstitial() {
    // Makes a second close harmless: the listener hears of one close per overlay.
    if (!_interstitial) return;
    removeOverlay(_interstitial);
    if (auto listener = _interstitialListener.lock()) listener->onInterstitialAdClose(kInterstitialUnit, kInfo);
}

void SimulatedAdNetwork::showBanner(BannerPosition) {
    if (!_banner) {
        const engine::Vec2 screen = _engine.screen().referenceSize();
        engine::SceneObject& strip = _engine.createObject("AdBanner");
        _engine.keepAcrossScenes(strip);
        // With a reference height of 1920 the centre below is (-90 - 1920) / 2 = -1005, which puts
        // the top edge at -960, the lower edge of the screen.
        strip.setSize({screen.x, kBannerHeight});
        // Children of a root sit relative to the canvas's centre; the banner fills the strip kept under it.
        strip.setLocalPosition({0, (-kBannerHeight - screen.y) / 2, 0});
        auto& image = strip.addComponent<engine::Image>("Sprites/Panel_Small");
        image.setColor({0.2f, 0.2f, 0.25f, 0.9f});
        image.setCatchesTaps(false);
        addText(strip, "Text", "Advertisement", 40, {screen.x, kBannerHeight}, {0, 0, 0});
        _banner = &strip;
    }
    _banner->setActive(true);
    post([this] {
        if (auto listener = _bannerListener.lock()) listener->onBannerImpression(kBannerUnit, kInfo);
    });
}

void SimulatedAdNetwork::setListeners(std::weak_ptr<RewardedVideoListener> rewarded,
                                      std::weak_ptr<InterstitialListener> interstitial,
                                      std::weak_ptr<BannerListener> banner) {
    _rewardedListener = std::move(rewarded);
    _interstitialListener = std::move(interstitial);
    _bannerListener = std::move(banner);
}

void SimulatedAdNetwork::setAttributionListener(AttributionCallback callback) { _attribution = std::move(callback); }

// Starts the delay once; later requests are ignored, even while the first is still waiting.
void SimulatedAdNetwork::requestAttribution() {
    if (_attributionRequested) return;
    _attributionRequested = true;
    _engine.scheduler().after(_settings.attributionSeconds, [this] { deliverAttribution(); }, _alive);
}

bool SimulatedAdNetwork::deliverAttribution() {
    if (_attributionDelivered) return false;
    // Set before the callback, so a call from inside it, or the timer after a direct call,
    // delivers nothing more. It is set even when no callback is registered, so a listener added
    // later hears nothing.
    _attributionDelivered = true;
    _log.line("attribution: ", _settings.attributionNetwork);
    if (_attribution) _attribution({"sim-" + _info.deviceid, _settings.attributionNetwork, "", "", ""});
    return true;
}

// Availability is separate from stock: turning it off keeps a loaded ad or a running load, and
// turning it on starts a load only if there is neither.
void SimulatedAdNetwork::setRewardedAvailable(bool available) {
    _rewarded.available = available;
    if (available && !_rewarded.loaded && !_rewarded.loading) load(_rewarded, _settings.fillRewarded);
}

void SimulatedAdNetwork::setInterstitialAvailable(bool available) {
    _interstitialStock.available = available;
    if (available && !_interstitialStock.loaded && !_interstitialStock.loading)
        load(_interstitialStock, _settings.fillInterstitial);
}

engine::SceneObject& SimulatedAdNetwork::makeOverlay(const std::string& name) {
    const engine::Vec2 screen = _engine.screen().referenceSize();
    engine::SceneObject& overlay = _engine.createObject(name);
    // A scene change during an ad must not take the overlay away, since its closing is what
    // notifies the listener.
    _engine.keepAcrossScenes(overlay);
    overlay.setSize(screen);
    overlay.setLocalPosition({0, 0, 0});
    overlay.addComponent<engine::DrawLayer>(engine::DrawLayer::kAds);
    // Catches every tap, so nothing underneath reacts while an ad covers the screen.
    overlay.addComponent<engine::Image>("Sprites/Mask_Dark").setColor({0, 0, 0, 0.92f});
    return overlay;
}

void SimulatedAdNetwork::openVideoOverlay() {
    engine::SceneObject& overlay = makeOverlay("AdVideo");
    const engine::Vec2 screen = _engine.screen().referenceSize();
    addText(overlay, "Title", "Video ad", 90, {900, 140}, {0, 120, 0});
    auto& countdown = addText(overlay, "AdVideoCountdown",
                              std::to_string(static_cast<int>(std::ceil(_settings.videoSeconds))), 150, {400, 200},
                              {0, -120, 0});
    // The button is 140 wide, so a centre 110 from the edges leaves a margin of 40.
    closeOnBack(overlay, addCloseButton(overlay, "AdVideoClose", {screen.x / 2 - 110, screen.y / 2 - 110, 0},
                                        [this] { closeVideo(); }));
    _video = &overlay;
    _countdown = &countdown;
}

void SimulatedAdNetwork::openInterstitialOverlay() {
    engine::SceneObject& overlay = makeOverlay("AdInterstitial");
    engine::SceneObject& card = overlay.createChild("Card");
    card.setSize({860, 1200});
    card.addComponent<engine::Image>("Sprites/Panel_Small");
    // Dark ink: the card is a light panel.
    addText(card, "Text", "Advertisement", 90, {800, 160}, {0, 0, 0}).setColor({0.16f, 0.14f, 0.25f, 1});
    // The card reaches 430 by 600 from its centre and the button 450 by 630, so it overhangs the
    // corner by 20 and 30.
    closeOnBack(overlay, addCloseButton(overlay, "AdInterstitialClose", {380, 560, 0}, [this] { closeInterstitial(); }));
    _interstitial = &overlay;
}

// Clears the caller's own reference, so checks on _video and _interstitial see the ad as gone at
// once.
void SimulatedAdNetwork::removeOverlay(engine::Ref<engine::SceneObject>& overlay) {
    if (overlay) _engine.destroy(*overlay);
    overlay.reset();
}

}  // namespace platform
