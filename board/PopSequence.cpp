// The group search and nearest-first order run on the board's tile list; each pop keeps the grid in step.
#include "board/PopSequence.h"

#include <algorithm>

#include "board/CreateStar.h"
#include "board/PopRewards.h"
#include "board/RewardScrppt.h"
#include "board/model/GroupSearch.h"
#include "engine/runtime/Engine.h"
#include "services/audio/MusicUtil.h"

namespace board {

void PopSequence::findGroup(const Brixel_Cell& tapped) {
    forget();
    _board.ClickStarList.clear();
    _board.tiles.prune();
    const auto& tiles = _board.tiles.StarList;
    const auto at = std::find_if(tiles.begin(), tiles.end(), [&](const auto& tile) { return tile.get() == &tapped; });
    std::vector<std::size_t> group;
    findSameStar(TileField::spotsOf(tiles), static_cast<std::size_t>(at - tiles.begin()), group);
    for (std::size_t i : group) _board.ClickStarList.push_back(tiles[i]);
}

void PopSequence::nearestFirst(engine::Vec3 from) {
    auto& group = _board.ClickStarList;
    std::vector<std::size_t> order(group.size());
    std::vector<float> distance;
    for (std::size_t i = 0; i < group.size(); ++i) {
        order[i] = i;
        distance.push_back(group[i] ? engine::distance(group[i]->object().worldPosition(), from) : 0.0f);
    }
    sortNearestFirst(order, [&](std::size_t i) { return distance[i]; });
    std::vector<engine::Ref<Brixel_Cell>> sorted;
    for (std::size_t i : order) sorted.push_back(group[i]);
    group = std::move(sorted);
}

void PopSequence::takeOff(Brixel_Cell& tile) {
    _popped.push_back({tile.Row, tile.Colum, static_cast<int>(tile.starColor)});
    _board.tiles.activeGrid().set(tile.Row, tile.Colum, -1);
    std::erase_if(_board.tiles.StarList, [&](const auto& listed) { return listed.get() == &tile; });
}

bool PopSequence::pop(Brixel_Cell& tile, int groupSize) {
    const engine::Vec3 at = tile.object().worldPosition();
    if (_board.rewardScrppt) askRewardRules(*_board.rewardScrppt, tile, groupSize, _board.LevelIndex);
    takeOff(tile);
    tile.Destroy();
    _board.CreateScoreText(at);
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("brixel_burst", false);
    if (_board.burst && _board.tiles.StarGroup) {
        engine::Engine& engine = _board.engine();
        engine::SceneObject& effect = engine.instantiate(_board.burst, *_board.tiles.StarGroup);
        effect.setWorldPosition(at);
        engine.destroy(effect, 0.5);
    }
    return !_board.tiles.StarIsDestroy;
}

}  // namespace board
