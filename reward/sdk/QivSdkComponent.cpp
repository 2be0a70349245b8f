// Builds the module on the engine's services; a second copy of the object removes itself.
#include "reward/sdk/QivSdkComponent.h"

#include <system_error>

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "reward/sdk/QivRunConfig.h"

namespace QivNS {

void QivSdkComponent::onCreate() {
    if (QivSdk::instance) {
        _log.line("qiv:object exists!");
        engine().destroy(object());
        return;
    }
    engine::Engine& e = engine();
    e.keepAcrossScenes(object());
    // The configuration copy lives beside the preferences, in the save folder; a store kept only in memory
    // keeps no copy either, so runs without a save never share one through a common folder.
    const std::filesystem::path saveFolder =
        e.prefs().file().empty() ? std::filesystem::path{} : std::filesystem::absolute(e.prefs().file()).parent_path();
    const QivRunConfig& run = e.singleton<QivRunConfig>();
    QivServices services{e.prefs(),
                         e.web(),
                         e.scheduler(),
                         e.mainThread(),
                         e.random(),
                         [&clock = e.deviceClock()] { return clock.utcNow().time_since_epoch().count(); },
                         saveFolder,
                         run.uploadLog};
    _sdk = std::make_unique<QivSdk>(run.settings, std::move(services));
}

void QivSdkComponent::onDestroy() { _sdk.reset(); }

}  // namespace QivNS
