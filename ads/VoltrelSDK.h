// The start-up component of the first scene: starts the ad facade and the analytics, push-messaging and
// remote-configuration services, once per run.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "platform/services/PushMessaging.h"
#include "platform/services/ServiceTask.h"

namespace Voltrel::Ad {

class VoltrelSDK : public engine::Component {
public:
    static constexpr const char* TAG = "VoltrelSDK ";

    // True once a start-up component exists in this run.
    static bool IsVoltrelSDK();

    platform::DependencyStatus dependencyStatus = platform::DependencyStatus::UnavailableOther;
    bool isServicesInitialized = false;

    void InitializeServices();
    void FetchDataAsync();
    void FetchComplete(const platform::ServiceTask& task);
    bool LogTaskCompletion(const platform::ServiceTask& task, std::string_view operation);
    // Copies the remote pacing values into the ad back end; the start-up does not call it.
    void DisplayData();
    void OnMessageReceived(const platform::PushMessage& message);
    void OnTokenReceived(const std::string& token);

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void log(std::string_view text) const;
    void onDependencies(platform::DependencyStatus status);

    bool _owner = false;  // false for a copy that removed itself
};

}  // namespace Voltrel::Ad
