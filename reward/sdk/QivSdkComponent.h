// The scene object that carries the reward module: made with the first scene, kept across scene loads.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "reward/sdk/QivSdk.h"

namespace QivNS {

class QivSdkComponent : public engine::Component {
public:
    QivSdk* sdk() const { return _sdk.get(); }

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    std::unique_ptr<QivSdk> _sdk;
    engine::Logger _log{"QivSdk"};
};

}  // namespace QivNS
