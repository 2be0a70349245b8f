// Tutorial set-up on scene start and the guided-tile limit.
#include "board/NoviceScript.h"

#include "board/BoardKeys.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"

using board::BoardKeys;

namespace {

// On start, the stored Index decides which booster buttons appear, one more for each threshold
// passed. On a booster's own level, while its FirstEnter flag is still 0, Handle and Mask are
// shown for it and the earlier boosters are disabled. ShowHighlights later narrows taps to one
// tile of StarList, and Instances lets the HUD reach the live script.
void revealParent(const engine::Ref<engine::Button>& button) {
    if (button && button->object().parent()) button->object().parent()->setActive(true);
}

void setInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->setInteractable(interactable);
}

}  // namespace

void NoviceScript::onDestroy() {
    // Clears the shared reference only while it still names this script, so one that has
    // registered since is kept.
    if (Instances.get() == this) Instances.reset();
}

void NoviceScript::guide(const engine::Ref<engine::Button>& booster, float lowered) {
    if (!booster || !Handle) return;
    const engine::Vec3 at = booster->object().worldPosition();
    Handle->setWorldPosition({at.x, at.y - lowered, at.z});
    Handle->setActive(true);
    if (Mask) Mask->setActive(true);
}

void NoviceScript::onStart() {
    Instances = this;
    auto& prefs = engine().prefs();
    const int index = prefs.getInt(BoardKeys::Index);
    // With Index 4, this block and the next both reveal their button, but only the next one's
    // equality holds, so the guide goes to ExchangeStarButton alone.
    if (index > 2) {
        revealParent(DeStoryStarButton);
        if (index == 3 && prefs.getInt(BoardKeys::FirstEnter3) == 0) guide(DeStoryStarButton, 0);
    }
    if (index > 3) {
        revealParent(ExchangeStarButton);
        if (index == 4 && prefs.getInt(BoardKeys::FirstEnter4) == 0) {
            setInteractable(DeStoryStarButton, false);
            guide(ExchangeStarButton, 0.2f);
        }
    }
    if (index > 4) {
        revealParent(AllChangeStar);
        if (index == 5 && prefs.getInt(BoardKeys::FirstEnter5) == 0) {
            setInteractable(DeStoryStarButton, false);
            setInteractable(ExchangeStarButton, false);
            guide(AllChangeStar, 0.1f);
        }
    }
}

void NoviceScript::ShowHighlights(bool show, int column, int row) {
    setInteractable(Back_btn, false);
    if (show) {
        // The guided tile is skipped, not enabled, so it keeps the state it had; the back button
        // stays disabled on this path.
        for (const auto& tile : StarList)
            if (tile && tile->StarButton && !(tile->Row == row && tile->Colum == column)) tile->StarButton->setInteractable(false);
        return;
    }
    setInteractable(Back_btn, true);
    for (const auto& tile : StarList)
        if (tile && tile->StarButton) tile->StarButton->setInteractable(true);
}
