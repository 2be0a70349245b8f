// Per-frame turn.
#include "board/BGRotate.h"

#include "engine/scene/SceneObject.h"

// Adds a fixed step per update, so speed follows the frame rate.
void BGRotate::onUpdate(double) { object().setLocalRotation(object().localRotation() + 0.3f); }
