// The engine's platform set, with local stand-ins for any piece the app did not provide.
#include "ads/AdPlatform.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/device/DesktopDevice.h"
#include "platform/services/LocalServices.h"

namespace Voltrel::Ad {

// Completes the engine's single AdPlatform before handing it out, so its shared pointers can be
// used without null checks. Each slot is tested by itself: what the app set stays, and later calls
// reuse the local pieces made earlier. `analytics` is left as it is and may be null.
AdPlatform& AdPlatform::of(engine::Engine& engine) {
    AdPlatform& set = engine.singleton<AdPlatform>();
    if (!set.mediation) {
        platform::AdNetworkSettings settings;
        settings.appVersion = BRIXEL_VERSION;
        const auto& prefsFile = engine.prefs().file();
        // Made absolute first because a bare file name has an empty parent path; without a
        // preferences file, saveFolder keeps its default.
        if (!prefsFile.empty()) settings.saveFolder = std::filesystem::absolute(prefsFile).parent_path();
        set.mediation = std::make_shared<platform::SimulatedAdNetwork>(engine, std::move(settings));
    }
    if (!set.device)
        set.device = std::make_shared<platform::DesktopDevice>(
            platform::DesktopDeviceSettings{"", "", false}, [](const std::string&) { return std::nullopt; });
    if (!set.remoteConfig) set.remoteConfig = std::make_shared<platform::LocalRemoteConfig>(engine, "");
    if (!set.messaging) set.messaging = std::make_shared<platform::LocalPushMessaging>(engine, "");
    if (!set.dependencies) set.dependencies = std::make_shared<platform::LocalDependencies>(engine, true);
    return set;
}

}  // namespace Voltrel::Ad
