// The chest game's animation, its shuffle and its close button.
#include "engagement/chest/ReasureChestMrg.h"

#include "cashout/MessageArgs.h"
#include "engagement/chest/ReasureChest.h"
#include "engine/tween/Tweens.h"
#include "services/audio/MusicUtil.h"
#include "services/messaging/CashOutInfo.h"
#include "services/ui/Tool.h"

namespace Voltrel::Engagement {

using CashOut::sendMessage;

// Plays one showing of the chest game whenever the panel is enabled. The close button is hidden
// first; ReasureChestsAnim then flies the chests to their slots and, through two nested timers,
// flips, gathers and shuffles them. ChestSettled opens the way out. Later showings reuse _pos, the
// slots read from the layout before the first flight.
void ReasureChestMrg::onCreate() {
    if (_closeBtn)
        _closeBtn->clicked().add([self = engine::Ref<ReasureChestMrg>(this)] {
            if (self) self->Close();
        });
}

void ReasureChestMrg::onEnable() {
    if (_closeBtn) _closeBtn->object().setActive(false);
    ReasureChestsAnim(_startpos);
}

void ReasureChestMrg::ShowClose() {
    if (_closeBtn) _closeBtn->object().setActive(true);
}

// One active unpaid chest is enough to return early, so with three paid and one left the button
// stays hidden.
void ReasureChestMrg::ChestSettled() {
    // Hidden chests cannot be picked, so a showing where none is left to pick must still let the player out.
    for (const auto& chest : _reasureChests)
        if (chest && chest->object().activeSelf() && !chest->paid()) return;
    ShowClose();
}

void ReasureChestMrg::Close() {
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn");
    object().setActive(false);
    sendMessage(CashOutInfo::ReasureChestSetStartTime);
}

void ReasureChestMrg::ReasureChestsAnim(engine::Vec3 pos) {
    // The slots are the layout's; after a first game the chests stand shuffled in the middle.
    const bool firstGame = _pos.empty();
    for (size_t i = 0; i < _reasureChests.size(); ++i) {
        ReasureChest* chest = _reasureChests[i].get();
        if (!chest) continue;
        engine::SceneObject& box = chest->object();
        // Read before the move to the start position below, or the slot would record where the
        // chest flies out from.
        if (firstGame) _pos.push_back(box.localPosition());
        chest->_selfPos = _pos[i];
        box.setLocalPosition(pos);
        box.setActive(true);
        if (!box.activeSelf()) continue;  // nothing to offer: it sits this game out
        if (chest->_reasureChestBtn) chest->_reasureChestBtn->setInteractable(false);
        const engine::Vec3 slot = chest->_selfPos;
        const double delay = 0.4 * static_cast<double>(i);
        engine::scaleTo(box, 1, 0.8).withDelay(delay).boundTo(box);
        engine::SequenceHandle rise = engine::makeSequence(engine().tweens());
        // Up to y 1000 and down to the slot in two legs of 0.4 s, while the sideways move takes
        // the same 0.8 s, which draws an arc.
        rise.wait(delay)
            .then(engine::moveLocal(box, engine::Axis::Y, 1000, 0.4))
            .then(engine::moveLocal(box, engine::Axis::Y, slot.y, 0.4));
        rise.boundTo(box);
        engine::moveLocal(box, engine::Axis::X, slot.x, 0.8).withDelay(delay).boundTo(box);
    }
    // The fourth chest starts at 3 × 0.4 = 1.2 s and lands at 2.0 s, so one second is left to see
    // the amounts.
    invoke(3, [this] {
        for (const auto& ref : _reasureChests) {
            if (!ref || !ref->object().activeSelf()) continue;
            engine::SceneObject& box = ref->object();
            const engine::Ref<ReasureChest> chest = ref;
            engine::SequenceHandle flip = engine::makeSequence(engine().tweens());
            flip.then(engine::scaleTo(box, engine::Axis::X, 0, 0.5))
                .thenCall([chest] {
                    // The cover changes while the width is 0, so the swap itself isn't seen.
                    if (chest) chest->ShowCover(true);
                })
                .then(engine::scaleTo(box, engine::Axis::X, 1, 0.5))
                .then(engine::moveLocal(box, engine::Vec3{0, 0, 0}, 0.5))
                .thenCall([chest] {
                    if (chest && chest->_reasureChestBtn) chest->_reasureChestBtn->setInteractable(true);
                });
            flip.boundTo(box);
        }
        // Flip and gathering take 3 × 0.5 = 1.5 s, so the shuffle starts half a second after they
        // end.
        invoke(2, [this] {
            // The entries index _pos: an order starting with 2 sends chest 0 to the third slot.
            // Its index in _reasureChests stays the same.
            const std::vector<int> order = ToolUtil::Tool::RandomTheNum(static_cast<int>(_pos.size()));
            for (size_t i = 0; i < _reasureChests.size() && i < order.size(); ++i)
                if (const auto& chest = _reasureChests[i]; chest && chest->object().activeSelf())
                    engine::moveLocal(chest->object(), _pos[static_cast<size_t>(order[i])], 0.5).boundTo(chest->object());
        });
    });
    // Runs before the timers fire, so if every chest stayed hidden the close button shows straight
    // away.
    ChestSettled();
}

}  // namespace Voltrel::Engagement
