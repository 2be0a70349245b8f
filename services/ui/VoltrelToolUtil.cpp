// One framework object per run.
#include "services/ui/VoltrelToolUtil.h"

#include "engine/runtime/Engine.h"

namespace ToolUtil {

namespace {

// Flag held by the engine that decides which framework object stays: the first onCreate sets it
// and keeps its object across scenes, a later one finds it set and destroys its own.
struct ToolUtilClaim {
    bool claimed = false;
};

}  // namespace

bool VoltrelToolUtil::IsVoltrelToolUtil() { return engine::Engine::current().singleton<ToolUtilClaim>().claimed; }

void VoltrelToolUtil::onCreate() {
    auto& claim = engine().singleton<ToolUtilClaim>();
    if (claim.claimed) {
        engine().destroy(object());
        return;
    }
    claim.claimed = true;
    engine().keepAcrossScenes(object());
}

}  // namespace ToolUtil
