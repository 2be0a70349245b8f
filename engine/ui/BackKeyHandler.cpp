// The topmost shown panel is the last one in tree order, which is also the one drawn in front.
#include "engine/ui/BackKeyHandler.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/BackButton.h"

namespace engine {

void BackKeyHandler::onUpdate(double) {
    if (engine().backPressedThisFrame()) press();
}

void BackKeyHandler::press() {
    BackButton* topmost = nullptr;
    for (SceneObject* root : engine().roots())
        for (BackButton* panel : root->componentsInChildren<BackButton>(false))
            if (panel->enabled()) topmost = panel;
    if (!topmost) {
        _nothingOpen.notify();
        return;
    }
    for (const auto& target : topmost->Targets) {
        Button* close = target.get();
        if (close && close->enabled() && close->object().activeInHierarchy()) {
            close->onTap();
            return;
        }
    }
}

}  // namespace engine
