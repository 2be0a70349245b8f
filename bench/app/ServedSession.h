// A headless session as the player's game runs: a local reward server answering, so cash-out is on.
#pragma once

#include <functional>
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

// What `network` does, in lock step so that a recorded play replays the same: frames run until the server's
// answers have all been handled, and game time stands still while a request is in flight (the web client and
// the preference writer are waited for in real time between frames), so an answer lands on the same frame in
// every run. Throws when the answers take more than 10 s of real time. `afterFrame`, when set, runs after each.
void settleNetwork(engine::Engine& engine, double frameSeconds, const std::function<void()>& afterFrame = {});

// One frame as the benchmarks count it: the function callgrind's --toggle-collect names (frame_instructions.sh).
void measuredFrame(engine::Engine& engine);

}  // namespace benchsupport
