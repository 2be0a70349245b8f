// One projection of a configuration: brixel-economy run as a child process under CPU, memory and wall-clock
// limits.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "rewardserver/ServerOptions.h"

namespace rewardserver {

struct ProjectionSettings {
    std::string binary;   // brixel-economy
    int players = 10000;  // of each shipped profile
    int days = 30;
    int threads = 4;
    int seconds = 120;          // wall clock; the CPU time limit is this times the threads
    long long memoryMb = 2048;  // address space of the child; 0: no limit
};

struct ProjectionRun {
    bool ok = false;
    nlohmann::json report;  // brixel-economy's JSON report
    std::string error;      // why there is none
};

// Blocks until the child has finished or was killed. `stopRequested` is asked every few milliseconds, so a
// server shutting down ends the child at once.
ProjectionRun RunProjection(const ProjectionSettings& settings, const std::string& document,
                            const std::function<bool()>& stopRequested);

// The options' settings; without --economy-binary, brixel-economy beside this process's binary, or where the
// build tree puts it (../economy/).
ProjectionSettings ProjectionSettingsOf(const ServerOptions& options);

}  // namespace rewardserver
