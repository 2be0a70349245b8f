// Measures the player's accumulated online time for the online-time rewards and lights the sign-in hint.
#pragma once

#include <chrono>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Voltrel::Engagement {

class OnlineOften : public engine::Component {
public:
    using Span = std::chrono::seconds;

    engine::Ref<engine::SceneObject> _signTips;

    // The accumulated online time once the tracker has ticked since its last reset, else zero.
    Span GetOnlineOftenTime() const { return _isOnlineOften ? _orderTime : Span{0}; }
    // Starts the measurement over from zero.
    void DesInfo();

protected:
    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

private:
    void Tick();
    void Store();
    // Online time runs on the frames' own time, so moving the device clock neither adds nor takes any.
    double Elapsed() const;

    Span _orderTime{0};
    Span _onlineOftenTime{0};
    double _lastTime = 0;
    bool _isOnlineOften = false;
};

}  // namespace Voltrel::Engagement
