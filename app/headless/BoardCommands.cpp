// The board's state as JSON and taps on tiles by row and column.
#include "app/headless/BoardCommands.h"

#include <charconv>
#include <string>

#include "app/headless/HeadlessDriver.h"
#include "board/CreateStar.h"
#include "board/GameMode.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"

namespace app {

namespace {

// Adds one command that reports the board's state as JSON and one that taps a tile. Both look the
// board up on every call instead of keeping it, and fail with a CommandError while there is none.
// The tap is passed to the driver with the tile's object, and its answer becomes the command's
// answer.
CreateStar& boardController() {
    CreateStar* board = CreateStar::instance.get();
    if (!board) throw CommandError("no board in the current scene");
    return *board;
}

int cellIndex(const std::string& text, const char* what) {
    int value = -1;
    // Parsing must use up the whole text: "3x" yields 3 but stops at the x and is refused, as are
    // "+3", " 3" and an empty text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 9)
        throw CommandError(std::string(what) + " must be a whole number from 0 to 9, not '" + text + "'");
    return value;
}

}  // namespace

void addBoardCommands(HeadlessDriver& driver) {
    driver.addCommand("board", [&driver](const HeadlessDriver::Args& args) -> nlohmann::json {
        if (!args.empty()) throw CommandError("usage: board");
        CreateStar& board = boardController();
        auto& prefs = driver.engine().prefs();
        // The mode supplies the preference keys for level and target, while score, state and grid
        // come from the live board.
        const board::GameMode mode = board::GameMode::current(prefs);
        return {{"mode", mode.mode2 ? 2 : 1},
                {"level", prefs.getInt(mode.levelKey)},
                {"score", board.scoring.Score},
                {"target", prefs.getInt(mode.targetKey)},
                {"state", board.starState == StarState::Ready ? "Ready" : "Moving"},
                {"grid", board.tiles.activeGrid().toRows()}};
    });
    driver.addCommand("tile", [&driver](const HeadlessDriver::Args& args) -> nlohmann::json {
        if (args.size() != 2) throw CommandError("usage: tile ROW COL");
        const int row = cellIndex(args[0], "ROW");
        const int col = cellIndex(args[1], "COL");
        Brixel_Cell* tile = boardController().tiles.TileAt(row, col);
        if (!tile) throw CommandError("no tile at row " + args[0] + ", column " + args[1]);
        return driver.tapAt(tile->object());
    });
}

}  // namespace app
