// A headless session as the player's game runs: a local reward server answering, so cash-out is on.
#pragma once

#include <memory>
#include <optional>

#include "RewardServerProcess.h"
#include "app/headless/HeadlessSession.h"
#include "app/settings/Settings.h"

namespace benchsupport {

class ServedSession {
public:
    // Seed 7 on a simulated clock; waits for the reward module to open and cash-out to come on.
    ServedSession();

    app::HeadlessSession& session() { return *_session; }
    engine::Engine& engine() { return _session->engine(); }
    bool cashOutOn() const { return _cashOutOn; }

private:
    testing_support::RewardServerProcess _server;
    app::Settings _settings;
    std::unique_ptr<app::HeadlessSession> _session;
    bool _cashOutOn = false;
};

// One frame as the benchmarks count it: the function callgrind's --toggle-collect names (frame_instructions.sh).
void measuredFrame(engine::Engine& engine);

}  // namespace benchsupport
