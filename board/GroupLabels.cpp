// Group sizes through the board's own group search; a marker replaces a coin on the same tile.
#include "board/GroupLabels.h"

#include <set>
#include <string>

#include "board/model/GroupSearch.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"

namespace board {

namespace {

// Rewrites the size labels and reward markers of the board and finds the group to hint at. refresh
// walks the tiles in order, lets findSameStar collect each group once, and passes its members to
// label and mark. Markers hang under their tiles as children, which rewardChild finds again by tag
// for replacement or removal.
void label(Brixel_Cell& tile, size_t size) {
    if (engine::SceneObject* text = tile.object().findChild("Text"))
        if (auto* shown = text->component<engine::Text>()) shown->setText(std::to_string(size));
}

void mark(Brixel_Cell& tile, const engine::Template& marker) {
    engine::SceneObject& object = tile.object();
    object.setTag(marker.name == "PP" ? "PP" : "Diamond");
    // The old coin or marker goes first, so a tile never carries two.
    if (engine::SceneObject* old = GroupLabels::rewardChild(tile)) object.engine().destroy(*old);
    engine::SceneObject& made = object.engine().instantiate(marker, object);
    made.setLocalPosition({0, 0, 0});
    made.setTag(GroupLabels::kMarkerTag);
}

}  // namespace

engine::SceneObject* GroupLabels::rewardChild(const Brixel_Cell& tile) {
    for (const auto& child : tile.object().children()) {
        // A child already marked for destruction is passed over, so a replaced marker isn't taken
        // for the current one.
        if (child->destroyPending() || child->isDestroyed()) continue;
        const std::string& tag = child->tag();
        if (tag == kMarkerTag || tag == "PP" || tag == "Diamond") return child.get();
    }
    return nullptr;
}

void GroupLabels::removeMarkers(const std::vector<engine::Ref<Brixel_Cell>>& tiles) {
    for (const auto& tile : tiles)
        if (tile)
            if (engine::SceneObject* child = rewardChild(*tile); child && child->tag() == kMarkerTag)
                tile->engine().destroy(*child);
}

std::vector<engine::Ref<Brixel_Cell>> GroupLabels::refresh(const std::vector<engine::Ref<Brixel_Cell>>& tiles,
                                                           const std::array<engine::Template, 2>* markers) {
    // live and spots are filled together and skip the same empty references, so an index from the
    // search fits both.
    std::vector<Brixel_Cell*> live;
    TileSpots spots;
    for (const auto& tile : tiles)
        if (tile) {
            live.push_back(tile.get());
            spots.push_back({tile->Row, tile->Colum, static_cast<int>(tile->starColor)});
        }
    std::set<size_t> seen;
    std::vector<engine::Ref<Brixel_Cell>> largest;
    for (size_t i = 0; i < live.size(); ++i) {
        if (seen.count(i)) continue;
        std::vector<size_t> group;
        findSameStar(spots, i, group);
        seen.insert(group.begin(), group.end());
        // Written first so that a tile still reads 1 if the search returns no group for it.
        label(*live[i], 1);
        for (size_t k : group) label(*live[k], group.size());
        // A group of 7 takes marker 0 and one of 8 takes marker 1; 4 or 11 tiles get none.
        if (markers && group.size() >= 5 && group.size() <= 10)
            for (size_t k : group) mark(*live[k], (*markers)[group.size() <= 7 ? 0 : 1]);
        // The strict comparison keeps the earlier group on a tie.
        if (group.size() > largest.size()) {
            largest.clear();
            for (size_t k : group) largest.emplace_back(live[k]);
        }
    }
    return largest;
}

}  // namespace board
