// The hand-made boards of the level file: a JSON object whose "map" holds boards of 10 rows of 10 colours.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/model/BoardGrid.h"
#include "engine/core/Log.h"

namespace engine {
class Engine;
}

namespace board {

class LevelFile {
public:
    static constexpr const char* kPath = "BrixelJson/puzzle";
    static constexpr int kBoardsRead = 99;

    // Text that is not such an object gives a file with no boards (logged).
    explicit LevelFile(const std::string& text);
    // The file for this text, parsed once a run (every level load reads the same file), again only when the
    // text is another.
    static const LevelFile& read(engine::Engine& engine, const std::string& text);

    size_t boardCount() const { return _boards.size(); }
    // Nullopt (logged) when the board is missing or not a full board of colours 0..4.
    std::optional<BoardGrid> board(int index) const;

private:
    std::vector<BoardGrid::Rows> _boards;
    engine::Logger _log{"LevelFile"};
};

}  // namespace board
