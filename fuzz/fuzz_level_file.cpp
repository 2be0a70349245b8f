// Fuzzes the level file reader: any text gives boards that are each a full 10 × 10 board of colours 0..4, or none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/model/LevelFile.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::setQuiet(true), true);
    (void)quiet;
    const board::LevelFile file(std::string(reinterpret_cast<const char*>(data), size));
    for (int index = -1; index <= static_cast<int>(file.boardCount()); ++index) {
        const auto grid = file.board(index);
        if (!grid) continue;
        for (int row = 0; row < board::kRows; ++row)
            for (int col = 0; col < board::kCols; ++col)
                if (grid->at(row, col) < 0 || grid->at(row, col) > 4) __builtin_trap();
    }
    return 0;
}
