// Reading boards out of the level file text.
#include "board/model/LevelFile.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"

namespace board {
namespace {

// Keeps the parsed boards in an engine singleton beside the text they came from, so a read with
// equal text reuses them. Parsing stores raw rows without judging them; shape and colours are
// checked when a board is asked for, so one bad board leaves the others usable.
struct ParsedLevelFile {
    std::string text;
    std::optional<LevelFile> file;
};

}  // namespace

const LevelFile& LevelFile::read(engine::Engine& engine, const std::string& text) {
    auto& parsed = engine.singleton<ParsedLevelFile>();
    if (!parsed.file || parsed.text != text) {
        // Destroys the former file, so a reference from an earlier read must not be used after a
        // read with different text.
        parsed.file.emplace(text);
        parsed.text = text;
    }
    return *parsed.file;
}

LevelFile::LevelFile(const std::string& text) {
    // The false turns parse exceptions off; broken JSON comes back as a discarded value, tested
    // next.
    const nlohmann::json tree = nlohmann::json::parse(text, nullptr, false);
    if (tree.is_discarded() || !tree.is_object() || !tree.contains("map") || !tree["map"].is_array()) {
        _log.line("level file ", kPath, " is not an object with a \"map\" array; no boards read");
        return;
    }
    for (const auto& entry : tree["map"]) {
        BoardGrid::Rows rows;
        if (entry.is_array())
            for (const auto& row : entry) {
                std::vector<int> cells;
                // A cell that is not an integer becomes -99, outside the accepted range, so the
                // board is refused later with that cell named.
                if (row.is_array())
                    for (const auto& cell : row) cells.push_back(cell.is_number_integer() ? cell.get<int>() : -99);
                rows.push_back(std::move(cells));
            }
        // An entry that is not an array is still added, as a board without rows, so later boards
        // keep their index.
        _boards.push_back(std::move(rows));
    }
    if (_boards.size() < kBoardsRead) _log.line("level file ", kPath, " holds only ", _boards.size(), " boards");
}

std::optional<BoardGrid> LevelFile::board(int index) const {
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= _boards.size()) {
        _log.line("level file ", kPath, " has no board ", index);
        return std::nullopt;
    }
    std::string why;
    auto grid = BoardGrid::fromRows(_boards[static_cast<size_t>(index)], false, why);
    if (!grid) _log.line("board ", index, " of level file ", kPath, " is unusable: it ", why);
    return grid;
}

}  // namespace board
