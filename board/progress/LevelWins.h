// The win counters the reward features read: every won level counts one, whatever its stored level number.
#pragma once

#include <functional>
#include <string_view>

#include "board/BoardKeys.h"
#include "cashout/PreferenceKey.h"

namespace engine {
class PreferenceStore;
}

namespace board {

struct LevelWins {
    // Levels won in mode 1 (the daily task "Time2").
    static constexpr std::string_view PassScene1 = BoardKeys::PassScene1;
    // Levels won in either mode (the daily task "Time6").
    static constexpr std::string_view PassScene2 = BoardKeys::PassScene2;
    // Levels won in all, never reset (the level-milestone board and "cp_level" conditions).
    static constexpr std::string_view PlumbrookLevel = Voltrel::CashOut::PreferenceKey::PlumbrookLevel;

    // One won level of mode 1 or mode 2.
    static void Count(engine::PreferenceStore& prefs, bool mode2);
    // The highest level number reached in either mode (1 before any level is won).
    static int HighestLevel(const engine::PreferenceStore& prefs);
};

// What the board tells the daily task board when a counter reaches its target; installed by that board.
class DailyTaskMarker {
public:
    static void Install(std::function<void()> reached) { _reached = std::move(reached); }
    static void Uninstall() { _reached = nullptr; }
    static void Reached() {
        if (_reached) _reached();
    }

private:
    static inline std::function<void()> _reached;
};

}  // namespace board
