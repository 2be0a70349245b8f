// The engine services the reward module runs on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/web/WebClient.h"

namespace QivNS {

using UploadLogSink = std::function<void(const std::string& eventName, const std::map<std::string, std::string>&)>;

struct QivServices {
    engine::PreferenceStore& prefs;
    engine::WebClient& web;
    engine::Scheduler& scheduler;  // game time: the retry waits
    engine::MainThreadQueue& mainThread;
    engine::Random& random;
    std::function<std::int64_t()> utcNow;  // whole UTC seconds since 1970
    std::filesystem::path saveFolder;      // the app's private data folder
    UploadLogSink uploadLog;               // analytics sink; none: events are only logged
};

}  // namespace QivNS
