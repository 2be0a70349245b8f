// The outside services the ads bridge talks to; the app fills them from its settings, tests get local stand-ins.
#pragma once

#include <memory>

#include "platform/ads/MediationSdk.h"
#include "platform/device/DevicePlugin.h"
#include "platform/services/PushMessaging.h"
#include "platform/services/RemoteConfig.h"

namespace engine {
class Engine;
}

namespace platform {
class AnalyticsService;
}

namespace Voltrel::Ad {

struct AdPlatform {
    std::shared_ptr<platform::MediationSdk> mediation;
    std::shared_ptr<platform::DevicePlugin> device;
    std::shared_ptr<platform::RemoteConfig> remoteConfig;
    std::shared_ptr<platform::PushMessaging> messaging;
    std::shared_ptr<platform::ServiceDependencies> dependencies;
    platform::AnalyticsService* analytics = nullptr;  // none: the gateway keeps the service it was given

    // The engine's set; a piece nobody filled is made on first use as a local stand-in with default settings.
    static AdPlatform& of(engine::Engine& engine);
};

}  // namespace Voltrel::Ad
