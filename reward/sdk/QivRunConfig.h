// What the app hands the reward module before the first scene: server settings and the analytics sink.
#pragma once

#include "reward/sdk/QivServices.h"
#include "reward/sdk/QivSettings.h"

namespace QivNS {

// Held as an engine singleton so the module's scene object finds it when it is created.
struct QivRunConfig {
    QivSettings settings;
    UploadLogSink uploadLog;
};

}  // namespace QivNS
