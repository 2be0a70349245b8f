// A panel without its box hides at once.
#include "board/PanelBox.h"

#include "engine/tween/Tweens.h"

namespace board {

// Shows, hides and looks up panel objects, treating an empty reference as nothing to do.
void show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

engine::SceneObject* findChild(engine::SceneObject& parent, std::string_view name) {
    if (auto* direct = parent.findChild(name)) return direct;
    return parent.findInSubtree(name);
}

engine::SceneObject* boxOf(const engine::Ref<engine::SceneObject>& panel) {
    return panel ? panel->findChild("Pause") : nullptr;
}

void shrinkAndHide(const engine::Ref<engine::SceneObject>& panel, double seconds, engine::Ease ease) {
    engine::SceneObject* box = boxOf(panel);
    if (!box) {
        show(panel, false);
        return;
    }
    // The panel stays active until the tween ends. Its box is left at scale 0, from where
    // ShowPausePanel grows it back to 1.
    engine::scaleTo(*box, 0.0f, seconds).withEase(ease).whenDone([panel] { show(panel, false); });
}

}  // namespace board
