// Keyboard play goes through the same hit testing as the mouse, so panels over the board still take the press, and
// neither the cursor nor the group under the mouse shows through them.
#include <algorithm>

#include "board/assist/BoardPointer.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PointerHover.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/TapRouter.h"

namespace board {

engine::Vec3 cellCentre(const CreateStar& board, int row, int col) {
    const engine::SceneObject* group = board.tiles.StarGroup.get();
    const engine::Vec3 origin = group ? group->worldPosition() : engine::Vec3{};
    return {origin.x + static_cast<float>(col) * kPitch, origin.y + static_cast<float>(row) * kPitch, origin.z};
}

bool coveredAt(const CreateStar& board, engine::Vec2 world) {
    const engine::SceneObject* hit = engine::TapRouter::topmostAt(board.engine().roots(), world);
    for (const engine::SceneObject* node = hit; node; node = node->parent())
        if (node == &board.object()) return false;
    return hit != nullptr;
}

Brixel_Cell* pointedTile(CreateStar& board) {
    KeyboardPlay* keys = KeyboardPlay::instance.get();
    if (keys && keys->leading()) {
        const engine::Vec3 centre = cellCentre(board, keys->Row, keys->Col);
        return coveredAt(board, {centre.x, centre.y}) ? nullptr : board.tiles.TileAt(keys->Row, keys->Col);
    }
    const auto& at = board.engine().singleton<engine::PointerHover>().world();
    if (!at) return nullptr;
    for (const auto& tile : board.tiles.StarList) {
        if (!tile || !tile->object().activeInHierarchy()) continue;
        const engine::Vec2 lo = tile->object().worldMin(), hi = tile->object().worldMax();
        // Hit testing only once a tile is under the pointer: the walk is not free.
        if (at->x >= lo.x && at->x <= hi.x && at->y >= lo.y && at->y <= hi.y) return coveredAt(board, *at) ? nullptr : tile.get();
    }
    return nullptr;
}

}  // namespace board

bool KeyboardPlay::leading() const {
    return _hoverMovesAtKey && *_hoverMovesAtKey == engine().singleton<engine::PointerHover>().moves();
}

void KeyboardPlay::onUpdate(double) {
    const engine::Keyboard& keys = engine().keyboard();
    if (keys.inputsThisFrame().empty()) return;  // everything below answers a key pressed this frame
    const int rowStep = (keys.pressedThisFrame(engine::Key::Up) ? 1 : 0) - (keys.pressedThisFrame(engine::Key::Down) ? 1 : 0);
    const int colStep = (keys.pressedThisFrame(engine::Key::Right) ? 1 : 0) - (keys.pressedThisFrame(engine::Key::Left) ? 1 : 0);
    CreateStar* board = Board.get();
    const bool anyKey = rowStep != 0 || colStep != 0 || keys.pressedThisFrame(engine::Key::Space) ||
                        keys.pressedThisFrame(engine::Key::Enter);
    // A page or an open list in front of the board keeps the arrows to itself.
    if (anyKey && board) {
        const engine::Vec3 at = board::cellCentre(*board, Row, Col);
        if (board::coveredAt(*board, {at.x, at.y})) return;
    }
    if (rowStep != 0 || colStep != 0) {
        Row = std::clamp(Row + rowStep, 0, board::kRows - 1);
        Col = std::clamp(Col + colStep, 0, board::kCols - 1);
        _hoverMovesAtKey = engine().singleton<engine::PointerHover>().moves();
    }
    const std::array<engine::Key, 3> boosterKeys{engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3};
    for (size_t i = 0; i < boosterKeys.size(); ++i)
        if (keys.pressedThisFrame(boosterKeys[i]) && Boosters[i] && Boosters[i]->activeInHierarchy()) press(*Boosters[i]);
    if (!leading()) return;
    if (keys.pressedThisFrame(engine::Key::Space) || keys.pressedThisFrame(engine::Key::Enter))
        if (board)
            if (Brixel_Cell* tile = board->tiles.TileAt(Row, Col)) press(tile->object());
}

void KeyboardPlay::onLateUpdate(double) {
    engine::SceneObject* cursor = Cursor.get();
    CreateStar* board = Board.get();
    if (!cursor || !board) return;
    // Idle frames with the mouse leading cost nothing here.
    const engine::Vec3 at = leading() ? board::cellCentre(*board, Row, Col) : engine::Vec3{};
    const bool show = leading() && !board::coveredAt(*board, {at.x, at.y});
    if (cursor->activeSelf() != show) cursor->setActive(show);
    if (show) cursor->setWorldPosition(at);
}

void KeyboardPlay::press(const engine::SceneObject& target) { engine().tapWorld(target.worldCenter()); }
