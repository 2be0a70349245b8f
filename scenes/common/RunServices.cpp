// Places the start-up component and the reward module, in the order they come up.
#include "scenes/common/RunServices.h"

#include "ads/VoltrelSDK.h"
#include "engine/scene/SceneObject.h"
#include "reward/sdk/QivSdkComponent.h"

namespace scenes {

void addRunServices(engine::SceneObject& root) {
    root.createChild("VoltrelSDK").addComponent<Voltrel::Ad::VoltrelSDK>();
    root.createChild("QivSdk").addComponent<QivNS::QivSdkComponent>();
}

}  // namespace scenes
