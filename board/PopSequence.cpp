// The group search and nearest-first order run on the board's tile list; each pop keeps the grid in step.
#include "board/PopSequence.h"

#include <algorithm>

#include "board/PopRewards.h"
#include "board/RewardScrppt.h"
#include "board/model/GroupSearch.h"
#include "engine/runtime/Engine.h"
#include "services/audio/MusicUtil.h"

namespace board {

// Turns a tapped tile into an ordered group and takes its tiles off one at a time. findGroup
// starts a new move by forgetting the cells popped before, nearestFirst reorders the group, and
// pop removes a single tile, leaving the wait between pops to its caller.
void PopSequence::findGroup(const Brixel_Cell& tapped) {
    forget();
    ClickStarList.clear();
    // Has to precede the search, whose result is positions in this list.
    _tiles.prune();
    const auto& tiles = _tiles.StarList;
    const auto at = std::find_if(tiles.begin(), tiles.end(), [&](const auto& tile) { return tile.get() == &tapped; });
    std::vector<std::size_t> group;
    findSameStar(TileField::spotsOf(tiles), static_cast<std::size_t>(at - tiles.begin()), group);
    for (std::size_t i : group) ClickStarList.push_back(tiles[i]);
}

void PopSequence::nearestFirst(engine::Vec3 from) {
    auto& group = ClickStarList;
    std::vector<std::size_t> order(group.size());
    std::vector<float> distance;
    for (std::size_t i = 0; i < group.size(); ++i) {
        order[i] = i;
        // An empty reference counts as distance 0, so it sorts to the front.
        distance.push_back(group[i] ? engine::distance(group[i]->object().worldPosition(), from) : 0.0f);
    }
    sortNearestFirst(order, [&](std::size_t i) { return distance[i]; });
    std::vector<engine::Ref<Brixel_Cell>> sorted;
    for (std::size_t i : order) sorted.push_back(group[i]);
    group = std::move(sorted);
}

void PopSequence::takeOff(Brixel_Cell& tile) {
    _popped.push_back({tile.Row, tile.Colum, static_cast<int>(tile.starColor)});
    _tiles.activeGrid().set(tile.Row, tile.Colum, -1);
    // This shifts the positions in StarList; ClickStarList holds references, so the rest of the
    // group is unaffected.
    std::erase_if(_tiles.StarList, [&](const auto& listed) { return listed.get() == &tile; });
}

bool PopSequence::pop(Brixel_Cell& tile, int groupSize, RewardScrppt* rewards, int levelIndex) {
    // Read before the tile is destroyed, as the label and the burst both need it.
    const engine::Vec3 at = tile.object().worldPosition();
    if (rewards) askRewardRules(*rewards, tile, groupSize, levelIndex);
    takeOff(tile);
    tile.Destroy();
    _scoring.tapLabel(at);
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("brixel_burst", false);
    if (burst && _tiles.StarGroup) {
        engine::Engine& engine = _owner.engine();
        engine::SceneObject& effect = engine.instantiate(burst, *_tiles.StarGroup);
        effect.setWorldPosition(at);
        engine.destroy(effect, 0.5);
    }
    // False once StarIsDestroy is set, so the remaining pops do not wait.
    return !_tiles.StarIsDestroy;
}

}  // namespace board
