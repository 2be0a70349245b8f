// Plays the board through the headless protocol: taps the largest group until the level ends.
#pragma once

#include <string>

#include "app/headless/HeadlessSession.h"

namespace benchsupport {

class GreedyPlayer {
public:
    explicit GreedyPlayer(app::HeadlessSession& session) : _session(session) {}

    // Main menu to the mode-2 game scene.
    void enterGame();
    enum class Step { Tapped, Waited, NoGroupLeft };
    // A tap on the largest group and 1.5 s of play when the board is ready, else 0.1 s of play.
    Step step();
    // Plays the current level to its end and moves on to the next (or replays a lost one).
    void playLevel();

private:
    nlohmann::json send(const std::string& line);

    app::HeadlessSession& _session;
    nlohmann::json _lastGrid;
    int _unchanged = 0;
};

}  // namespace benchsupport
