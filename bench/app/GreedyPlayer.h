// Plays the board through the headless protocol: taps the largest group until the level ends.
#pragma once

#include <functional>
#include <string>

#include "app/headless/HeadlessSession.h"

namespace benchsupport {

class GreedyPlayer {
public:
    // Hears every command that acts on the game (queries are left out) with its answer.
    using Recorder = std::function<void(const std::string& line, const nlohmann::json& answer)>;

    explicit GreedyPlayer(app::HeadlessSession& session, Recorder recorder = {})
        : _session(session), _recorder(std::move(recorder)) {}

    // Main menu to the mode-2 game scene. With cash-out on, the player also answers what the reward layer puts
    // in front of the board (reward dialogs, videos) and lets the server's answers arrive after each move.
    void enterGame();
    enum class Step { Tapped, Waited, NoGroupLeft };
    // A tap on the largest group and 1.5 s of play when the board is ready, else 0.1 s of play (or whatever
    // answering a reward dialog in front of the board takes).
    Step step();
    // Plays the current level to its end and moves on to the next (or replays a lost one).
    void playLevel();

private:
    nlohmann::json send(const std::string& line);
    nlohmann::json act(const std::string& line);  // send, and tell the recorder
    bool shown(const std::string& path);
    // Answers the reward layer's pop-up in front of the board, if any; true when there was one.
    bool answerPopUp();
    void letAnswersArrive();

    app::HeadlessSession& _session;
    Recorder _recorder;
    bool _cashOut = false;
    nlohmann::json _lastBoard;  // the board as the last step saw it
    nlohmann::json _lastGrid;   // the grid of the last tap
    int _unchanged = 0;
};

}  // namespace benchsupport
