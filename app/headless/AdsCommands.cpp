// The ad network, push messaging and remote configuration as scripts control them.
#include "app/headless/AdsCommands.h"

#include <map>
#include <memory>

#include "ads/AdPlatform.h"
#include "ads/CAd.h"
#include "app/headless/HeadlessDriver.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/services/LocalServices.h"
#include "reward/sdk/QivApi.h"

namespace app {

namespace {

using Network = platform::SimulatedAdNetwork;

template <class T, class Held>
T& simulated(const std::shared_ptr<Held>& held, const char* what) {
    auto* standIn = dynamic_cast<T*>(held.get());
    if (!standIn) throw CommandError(std::string("the ") + what + " is not the local stand-in");
    return *standIn;
}

// Matches the exact lower-case words, so "ON" or "1" is an error and is not taken as off.
bool onOff(const std::string& word) {
    if (word == "on") return true;
    if (word == "off") return false;
    throw CommandError("expected on or off, not '" + word + "'");
}

nlohmann::json adsState(engine::Engine& engine, Network& network) {
    // Bound by reference to the holder, which may be empty; in that case the report says no ad is
    // in progress and gives a count of 0.
    const auto& backEnd = Voltrel::Ad::CAd::instance().ad;
    return {{"inProgress", backEnd && backEnd->isAdTime},
            {"rewardedReady", network.rewardedStocked()},
            {"interstitialReady", network.interstitialStocked()},
            {"banner", network.bannerShown()},
            {"showAdAnywayNum", backEnd ? backEnd->showAdAnywayNum : 0},
            {"lastAdTime", engine.prefs().getString(Voltrel::Ad::CAdBase::kLastTimeKey)},
            {"attribution", network.attributionDelivered()},
            {"moduleStatus", static_cast<int>(QivNS::QivApi::GetQivStatus())}};
}

// Chooses by the first word together with the exact number of arguments, so a known word with too
// few or too many falls through to the usage error at the end.
nlohmann::json adsCommand(engine::Engine& engine, const HeadlessDriver::Args& args) {
    const char* usage =
        "usage: ads next reward|skip|noad|fail | ads ready rewarded|interstitial on|off | ads attribution | ads state";
    if (args.empty()) throw CommandError(usage);
    // Looked up before the words are examined, so with another network in place even a misspelt
    // command reports the network as the problem.
    Network& network = simulated<Network>(Voltrel::Ad::AdPlatform::of(engine).mediation, "ad network");
    const std::string& what = args[0];
    if (what == "state" && args.size() == 1) return adsState(engine, network);
    if (what == "attribution" && args.size() == 1) return {{"ok", true}, {"delivered", network.deliverAttribution()}};
    if (what == "next" && args.size() == 2) {
        static const std::map<std::string, Network::RewardedOutcome> outcomes{
            {"reward", Network::RewardedOutcome::Reward},
            {"skip", Network::RewardedOutcome::Skip},
            {"noad", Network::RewardedOutcome::NoAd},
            {"fail", Network::RewardedOutcome::Fail}};
        const auto found = outcomes.find(args[1]);
        // An unknown outcome is refused before the network is touched, so nothing is queued for
        // it.
        if (found == outcomes.end()) throw CommandError("unknown outcome '" + args[1] + "': " + usage);
        network.queueRewarded(found->second);
        return {{"ok", true}};
    }
    if (what == "ready" && args.size() == 3) {
        // Read before the ad kind is checked, so when both words are wrong the error is about on
        // or off.
        const bool on = onOff(args[2]);
        if (args[1] == "rewarded") network.setRewardedAvailable(on);
        else if (args[1] == "interstitial") network.setInterstitialAvailable(on);
        else throw CommandError("unknown ad kind '" + args[1] + "': " + usage);
        return {{"ok", true}};
    }
    throw CommandError(usage);
}

// The first two arguments are the title and body, and each later one becomes a data entry.
// Delivery comes after the whole list has been read, so one malformed pair means that no message
// is sent.
nlohmann::json pushCommand(engine::Engine& engine, const HeadlessDriver::Args& args) {
    if (args.size() < 2) throw CommandError("usage: push TITLE BODY [KEY=VALUE ...]");
    platform::PushMessage message;
    message.from = "headless";
    message.notification = platform::PushNotification{args[0], args[1], ""};
    for (size_t i = 2; i < args.size(); ++i) {
        // Splits at the first equals sign only: "a=b=c" gives the key "a" and the value "b=c".
        // "a=" is accepted with an empty value, while "=b" is refused for its empty key.
        const auto equals = args[i].find('=');
        if (equals == std::string::npos || equals == 0)
            throw CommandError("data must be KEY=VALUE, not '" + args[i] + "'");
        message.data[args[i].substr(0, equals)] = args[i].substr(equals + 1);
    }
    simulated<platform::LocalPushMessaging>(Voltrel::Ad::AdPlatform::of(engine).messaging, "messaging service")
        .deliver(message);
    return {{"ok", true}};
}

nlohmann::json remoteCommand(engine::Engine& engine, const HeadlessDriver::Args& args) {
    using Forced = platform::LocalRemoteConfig::ForcedFetch;
    static const std::map<std::string, Forced> outcomes{{"success", Forced::Success},
                                                        {"failure", Forced::Failure},
                                                        {"throttled", Forced::Throttled},
                                                        {"pending", Forced::Pending}};
    // A wrong number of arguments, a wrong first word and an unknown outcome all give the end
    // iterator, so one check covers them. The size is tested first, which keeps the indexing
    // within bounds.
    const auto found = args.size() == 2 && args[0] == "next" ? outcomes.find(args[1]) : outcomes.end();
    if (found == outcomes.end()) throw CommandError("usage: remote next success|failure|throttled|pending");
    simulated<platform::LocalRemoteConfig>(Voltrel::Ad::AdPlatform::of(engine).remoteConfig,
                                           "remote configuration")
        .forceNextFetch(found->second);
    return {{"ok", true}};
}

}  // namespace

void addAdsCommands(HeadlessDriver& driver) {
    // The handlers capture the engine that this reference names, so they remain usable after this
    // function returns, for as long as the engine lives.
    engine::Engine& engine = driver.engine();
    driver.addCommand("ads", [&engine](const HeadlessDriver::Args& args) { return adsCommand(engine, args); });
    driver.addCommand("push", [&engine](const HeadlessDriver::Args& args) { return pushCommand(engine, args); });
    driver.addCommand("remote", [&engine](const HeadlessDriver::Args& args) { return remoteCommand(engine, args); });
}

}  // namespace app
