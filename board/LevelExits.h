// The ways out of a level (next level, a skip for a video, restart, back to the menu, quit, the app quitting),
// each storing what the next scene load or launch needs.
#pragma once

#include <functional>
#include <optional>

#include "board/Wallet.h"
#include "engine/scene/Component.h"

namespace board {

class LevelExits {
public:
    LevelExits(engine::Component& owner, Wallet& wallet) : _owner(owner), _wallet(wallet) {}

    // The board's running score and score bar, which the exits store; absent without a board.
    std::function<int()> scoreSource;
    std::function<std::optional<float>()> barSource;

    int StartScore = 0;  // what a mode-2 restart goes back to
    float StarScoreSlidervalue = 0;

    // The restart values, read as the level starts.
    void captureStart();
    void next();
    void skipWithVideo();
    void restart();
    void toMenu();
    void quit();
    void appQuitting();

private:
    int boardScore() const;
    // Mode 1 moves on to the stored next level, or back to the menu once the last level is passed.
    void leaveMode1Level();
    // Requests the scene load that leaves this level; the level-changing buttons act no more until it happens.
    void leave(int scene);

    engine::Component& _owner;
    Wallet& _wallet;
    bool _leaving = false;
};

}  // namespace board
