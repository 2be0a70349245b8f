// Service start-up: one component per run, the dependency check, then analytics, messaging and remote values.
#include "ads/VoltrelSDK.h"

#include <chrono>

#include "ads/AdPlatform.h"
#include "ads/CAd.h"
#include "analytics/CData.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"
#include "platform/analytics/AnalyticsService.h"
#include "services/ui/LogUtility.h"

namespace Voltrel::Ad {

namespace {

// Brings up ads, analytics, messaging and remote configuration in a chain of callbacks. The first
// component to be created claims a flag held by the engine, and later ones destroy themselves.
// onStart starts the ad facade and asks for the dependency check; only a positive result opens the
// analytics gateway, sets up the services and starts the fetch of remote values. Callbacks that
// use the component hold a Ref to it and do nothing once it is gone.
struct StartUpFlag {
    bool exists = false;
};

// The flag belongs to the current engine and not to the process, so a new engine starts with it
// cleared.
StartUpFlag& flag() { return engine::Engine::current().singleton<StartUpFlag>(); }

constexpr const char* kLevelNumber = "Voltrel_level_number";
constexpr const char* kAfterReward = "Voltrel_timeout_after_reward_video_before_next_interstitial";
constexpr const char* kBetweenAds = "Voltrel_timeout_between_ads";
constexpr const char* kRandom = "Voltrel_ads_Random";

// sys_seconds counts in UTC, hence the fixed suffix.
std::string utcText(std::chrono::sys_seconds time) { return engine::formatDateTime(time) + " UTC"; }

}  // namespace

// The engine is tested first because flag() needs a current one; without an engine the answer is
// false.
bool VoltrelSDK::IsVoltrelSDK() { return engine::Engine::exists() && flag().exists; }

void VoltrelSDK::log(std::string_view text) const { ToolUtil::LogUtility::Log(TAG + std::string(text)); }

void VoltrelSDK::onCreate() {
    if (flag().exists) {
        log("another start-up component exists; this one removes itself");
        engine().destroy(object());
        // Leaves _owner false, which turns onStart and onDestroy into no-ops for this copy.
        return;
    }
    flag().exists = true;
    _owner = true;
    // The services answer later, possibly after a scene change; a component that went with its
    // scene would miss those answers.
    engine().keepAcrossScenes(object());
}

void VoltrelSDK::onDestroy() {
    // Only the owner clears the flag. If a copy did so while being destroyed, a third component
    // would find the flag free and start everything a second time.
    if (_owner) flag().exists = false;
}

void VoltrelSDK::onStart() {
    if (!_owner) return;
    log(" Start");
    CAd::instance().Init();
    const engine::Ref<VoltrelSDK> self(this);
    AdPlatform::of(engine()).dependencies->checkAndFixDependencies([self](platform::DependencyStatus status) {
        if (self) self->onDependencies(status);
    });
}

void VoltrelSDK::onDependencies(platform::DependencyStatus status) {
    dependencyStatus = status;
    // Any status but Available ends the start-up here: the gateway is not opened, no defaults are
    // set and nothing is fetched. The status stays readable in dependencyStatus.
    if (status != platform::DependencyStatus::Available) {
        log(std::string("Could not resolve all dependencies: ") + platform::toString(status));
        return;
    }
    Voltrel::Analytics::CData::SetOK();
    InitializeServices();
    FetchDataAsync();
}

void VoltrelSDK::InitializeServices() {
    AdPlatform& services = AdPlatform::of(engine());
    // Service() is null when no service was registered; the other services are still set up then.
    if (auto* analytics = Voltrel::Analytics::CData::Service()) {
        analytics->setCollectionEnabled(true);
        log("Set user properties.");
        analytics->setSessionTimeout(std::chrono::minutes(30));
    }
    const engine::Ref<VoltrelSDK> self(this);
    // Fallbacks for the values DisplayData reads. The integers are spelled as int64_t to match
    // getLong, and the chance is a double to match getDouble.
    services.remoteConfig->setDefaults({{kAfterReward, std::int64_t{5}},
                                        {kBetweenAds, std::int64_t{5}},
                                        {kLevelNumber, std::int64_t{2}},
                                        {kRandom, 0.9}},
                                       [self](const platform::ServiceTask&) {
                                           if (!self) return;
                                           self->log("RemoteConfig configured and ready!");
                                           // Set only when the defaults are in place, so it is
                                           // still false when InitializeServices returns if the
                                           // answer comes later. It says nothing about messaging
                                           // or the fetch.
                                           self->isServicesInitialized = true;
                                       });
    // The token text is left unnamed and unused, which keeps it out of the log; only its arrival
    // is noted.
    services.messaging->getToken([self](const platform::ServiceTask& task, const std::string&) {
        if (!self) return;
        self->log("Received a registration token");
        self->LogTaskCompletion(task, "GetTokenAsync");
    });
    services.messaging->setMessageReceived([self](const platform::PushMessage& message) {
        if (self) self->OnMessageReceived(message);
    });
    services.messaging->setTokenReceived([self](const std::string& token) {
        if (self) self->OnTokenReceived(token);
    });
    log("Messaging initialized");
    services.messaging->requestPermission([self](const platform::ServiceTask& task) {
        if (self) self->LogTaskCompletion(task, "RequestPermissionAsync");
    });
}

void VoltrelSDK::FetchDataAsync() {
    log("Fetching data...");
    const engine::Ref<VoltrelSDK> self(this);
    AdPlatform::of(engine()).remoteConfig->fetch(std::chrono::seconds(0), [self](const platform::ServiceTask& task) {
        if (self) self->FetchComplete(task);
    });
}

void VoltrelSDK::FetchComplete(const platform::ServiceTask& task) {
    // This switch only logs how the task ended. What happens next depends on the fetch status
    // below, so a faulted task that was throttled logs two lines: the error, then the time the
    // throttling ends.
    switch (task.state) {
        case platform::TaskState::Canceled: log("Fetch canceled."); break;
        case platform::TaskState::Faulted: log("Fetch encountered an error."); break;
        case platform::TaskState::Completed: log("Fetch completed successfully!"); break;
    }
    auto& remote = *AdPlatform::of(engine()).remoteConfig;
    const platform::RemoteFetchInfo info = remote.info();
    switch (info.lastFetchStatus) {
        case platform::LastFetchStatus::Success: {
            const engine::Ref<VoltrelSDK> self(this);
            // Fetched values take effect only once activated. The fetch time is copied into the
            // callback because info is a local that may be gone when it runs.
            remote.activate([self, fetched = info.fetchTime](const platform::ServiceTask&) {
                if (self) self->log("Remote data loaded and ready (last fetch time " + utcText(fetched) + ").");
            });
            break;
        }
        case platform::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled)
                log("Fetch throttled until " + utcText(info.throttledEndTime));
            else
                log("Fetch failed for unknown reason");
            break;
        case platform::LastFetchStatus::Pending: log("Latest Fetch call still pending."); break;
    }
}

// Returns true only for a completed task. A faulted one also logs its errors one by one: code 3
// with the text "no route" gives "Error.3: no route", and an error without a code gives just its
// text.
bool VoltrelSDK::LogTaskCompletion(const platform::ServiceTask& task, std::string_view operation) {
    const std::string name(operation);
    switch (task.state) {
        case platform::TaskState::Canceled: log(name + " canceled."); return false;
        case platform::TaskState::Faulted:
            log(name + " encounted an error.");
            for (const auto& error : task.errors) {
                const std::string prefix =
                    error.messagingCode ? "Error." + std::to_string(*error.messagingCode) + ": " : std::string();
                log(prefix + error.message);
            }
            return false;
        case platform::TaskState::Completed: log(name + " completed"); return true;
    }
    return false;
}

// Needs the defaults from InitializeServices to fall back on; with those alone, AD_Level becomes
// 2, both timeouts 5 and AD_Random 0.9. The casts narrow 64-bit values, so the remote numbers have
// to fit an int.
void VoltrelSDK::DisplayData() {
    auto& remote = *AdPlatform::of(engine()).remoteConfig;
    CAdBase& ad = CAd::Ad();
    ad.AD_Level = static_cast<int>(remote.getLong(kLevelNumber));
    ad.AD_Between_Rew = static_cast<int>(remote.getLong(kAfterReward));
    ad.AD_Between = static_cast<int>(remote.getLong(kBetweenAds));
    ad.AD_Random = remote.getDouble(kRandom);
}

void VoltrelSDK::OnMessageReceived(const platform::PushMessage& message) {
    log("Received a new message");
    log("from: " + message.from);
    // The notification part is optional; a message that carries only data skips these three lines.
    if (message.notification) {
        log("title: " + message.notification->title);
        log("body: " + message.notification->body);
        log("android channel_id: " + message.notification->channelId);
    }
    if (!message.link.empty()) log("link: " + message.link);
    if (!message.data.empty()) {
        log("data:");
        for (const auto& [key, value] : message.data) log("  " + key + ": " + value);
    }
}

void VoltrelSDK::OnTokenReceived(const std::string&) { log("Received a registration token"); }

}  // namespace Voltrel::Ad
