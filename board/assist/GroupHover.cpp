// The group comes from the same search a tap runs, and the points from the same counter the flying labels credit.
#include "board/assist/GroupHover.h"

#include <algorithm>
#include <string>

#include "board/BoardKeys.h"
#include "board/CreateStar.h"
#include "board/PopSequence.h"
#include "board/ScoreKeeper.h"
#include "board/assist/BoardPointer.h"
#include "board/model/GroupSearch.h"
#include "board/model/ScoreCounter.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"

using board::BoardKeys;

// Each late update finds afresh which tiles share a group with the pointed tile, then hands them
// with a score to showGroup, which lays pooled outlines over them and sets the label. The search
// runs only while the board is Ready and no booster name is set. Otherwise the group stays empty,
// and the empty list must still reach showGroup, since that call is what hides the outlines of the
// frame before.
void GroupHover::onLateUpdate(double) {
    CreateStar* board = Board.get();
    std::vector<engine::SceneObject*> group;
    if (board && board->starState == StarState::Ready && board->boosters.OnclickButtonName.empty()) {
        if (Brixel_Cell* pointed = board::pointedTile(*board)) {
            board::TileSpots spots;
            size_t at = 0;
            for (size_t i = 0; i < board->tiles.StarList.size(); ++i) {
                const auto& tile = board->tiles.StarList[i];
                // Empty entries are left out of `spots`, so the pointed tile's index is counted
                // there and not in StarList: with [A, empty, B] and B pointed at, `at` is 1.
                if (tile.get() == pointed) at = spots.size();
                if (tile) spots.push_back({tile->Row, tile->Colum, static_cast<int>(tile->starColor)});
            }
            std::vector<size_t> found;
            board::findSameStar(spots, at, found);
            std::vector<Brixel_Cell*> live;
            // Skips the same empty entries in the same order as `spots`, so the indices in `found`
            // fit `live` too.
            for (const auto& tile : board->tiles.StarList)
                if (tile) live.push_back(tile.get());
            for (size_t i : found) group.push_back(&live[i]->object());
        }
    }
    // The counter as it stands and this frame's length: the pop's labels land on the same frames.
    const int points = board && group.size() >= 2 ? board::ScoreCounter::pointsForGroup(
                                   static_cast<int>(group.size()), engine().prefs().getInt(BoardKeys::Index), board->scoring.counter.Numbers,
                                   {board::PopSequence::kGap, board::ScoreKeeper::kFlight, engine().time().deltaTime})
                             : 0;
    showGroup(group, points);
}

void GroupHover::showGroup(const std::vector<engine::SceneObject*>& tiles, int points) {
    while (_outlines.size() < tiles.size() && Outline) _outlines.emplace_back(&engine().instantiate(Outline, object()));
    // Without an Outline template the pool may be smaller than the group; the minimum keeps
    // tiles[i] below in range.
    _shown = std::min(tiles.size(), _outlines.size());
    // Runs over the whole pool, which never shrinks: when a group of 7 gives way to one of 3,
    // outlines 3 to 6 are switched off here.
    for (size_t i = 0; i < _outlines.size(); ++i) {
        engine::SceneObject* outline = _outlines[i].get();
        if (!outline) continue;
        const bool shown = i < _shown;
        if (outline->activeSelf() != shown) outline->setActive(shown);
        if (shown) outline->setWorldPosition(tiles[i]->worldPosition());
    }
    engine::Text* label = Points.get();
    if (!label) return;
    // At least two outlines also means `tiles` is not empty, which the dereference of `top` relies
    // on.
    const bool shown = _shown >= 2;
    if (label->object().activeSelf() != shown) label->object().setActive(shown);
    if (!shown) return;
    const auto top = std::max_element(tiles.begin(), tiles.end(), [](const auto* a, const auto* b) {
        return a->worldPosition().y < b->worldPosition().y;
    });
    const engine::Vec3 at = (*top)->worldPosition();
    // Above the group, but never past the canvas's edges, where the window would cut it.
    const engine::Vec2 half = label->object().rectSize() * 0.5f;
    const engine::Vec2 reference = engine().screen().referenceSize();
    // Holds the label's centre half a width from either side: a label 200 wide on a reference of
    // 1000 stays between 100 and 900.
    const float x = std::clamp(at.x, half.x, reference.x - half.x);
    const float y = std::min(at.y + board::kPitch * 0.8f, reference.y - half.y);
    label->object().setWorldPosition({x, y, at.z});
    label->setText("+" + std::to_string(points));
}
