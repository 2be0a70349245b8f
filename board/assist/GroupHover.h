// Outlines the group the player points at and shows the points popping it would score; changes nothing a tap does.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"

class CreateStar;

class GroupHover : public engine::Component {
public:
    engine::Ref<CreateStar> Board;
    engine::Template Outline;          // drawn over each tile of the group
    engine::Ref<engine::Text> Points;  // "+N", above the group's top tile

    // The tiles outlined now (a script reads them through the outlines' count).
    size_t outlinedCount() const { return _shown; }

protected:
    void onLateUpdate(double dt) override;

private:
    void showGroup(const std::vector<engine::SceneObject*>& tiles, int points);

    std::vector<engine::Ref<engine::SceneObject>> _outlines;
    size_t _shown = 0;
};
