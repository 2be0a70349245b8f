// Showing and hiding the HUD's panels, whose animated box is their child "Pause".
#pragma once

#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Easing.h"

namespace board {

void show(const engine::Ref<engine::SceneObject>& object, bool shown);
// A direct child named `name`, else the first of that name in the subtree.
engine::SceneObject* findChild(engine::SceneObject& parent, std::string_view name);
engine::SceneObject* boxOf(const engine::Ref<engine::SceneObject>& panel);
// Scales the panel's box away, then hides the panel.
void shrinkAndHide(const engine::Ref<engine::SceneObject>& panel, double seconds, engine::Ease ease);

}  // namespace board
