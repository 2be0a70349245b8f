// Folding of queued frames for the preference writer.
#include "engine/prefs/PrefFrame.h"

namespace engine {

void PrefFrame::merge(PrefFrame&& later) {
    if (later.clearAll) {
        *this = std::move(later);
        return;
    }
    // Moves whole nodes across, so no key is copied.
    while (!later.changes.empty()) {
        auto node = later.changes.extract(later.changes.begin());
        auto placed = changes.insert(std::move(node));
        if (!placed.inserted) placed.position->second = std::move(placed.node.mapped());
    }
}

}  // namespace engine
