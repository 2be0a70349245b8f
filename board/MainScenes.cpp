// Menu start-up: first-launch flag, mode choice and the continue or start-again choice.
#include "board/MainScenes.h"

#include "board/BoardKeys.h"
#include "board/SceneIndex.h"
#include "ads/CAd.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "services/ui/TipsView.h"

using board::BoardKeys;

// Wires the menu's buttons on start; a press leaves its choice in the preference store and then
// loads the game scene. A mode button stores SwitchScenes and either loads at once or opens the
// panel, whose two buttons store Continue as 1 or 2 before loading. The handlers share the
// _loading flag, so once a load is requested no later press can change the stored choice.
bool MainScenes::Mode1Open(const engine::PreferenceStore& prefs) { return prefs.getInt(BoardKeys::Noviclevel) > 5; }

void MainScenes::loadGame() {
    if (_loading) return;
    _loading = true;
    engine().loadScene(board::kGameScene);
}

void MainScenes::onStart() {
    auto& prefs = engine().prefs();
    // Has to come before MenuOpened is set: the first start reads 0 and stores 0, later starts
    // read 1 and store 1.
    prefs.setInt(BoardKeys::FirstEnterGame, prefs.getInt(BoardKeys::MenuOpened) != 0 ? 1 : 0);
    prefs.setInt(BoardKeys::MenuOpened, 1);
    if (prefs.getInt(BoardKeys::Model1Final) == 1 && Scene1_btn) Scene1_btn->setInteractable(false);
    if (Scene1Lock) Scene1Lock->setActive(!Mode1Open(prefs));

    auto self = engine::Ref<MainScenes>(this);
    auto showPanel = [self] {
        if (self && self->Panel) self->Panel->setActive(true);
    };
    if (Scene1_btn) Scene1_btn->clicked().add([self, showPanel] {
            if (!self || self->_loading) return;
            auto& store = self->engine().prefs();
            if (!Mode1Open(store)) {
                ToolUtil::TipsView::OpenTipsView(kMode1LockedTip);
                return;
            }
            store.setInt(BoardKeys::SwitchScenes, 1);
            if (store.getInt(BoardKeys::Scene1index) <= 0) self->loadGame();
            else showPanel();
        });
    if (Scene2_btn) Scene2_btn->clicked().add([self, showPanel] {
            if (!self || self->_loading) return;
            auto& store = self->engine().prefs();
            store.setInt(BoardKeys::SwitchScenes, 2);
            // An Index of 4 loads directly and leaves Continue as it was; from 5 on the panel asks
            // first.
            if (store.getInt(BoardKeys::Index) < 5) self->loadGame();
            else showPanel();
        });
    if (AD_btn) AD_btn->clicked().add([self] {
            if (!self || self->_loading) return;
            Voltrel::Ad::CAd::Ad().ShowRewardAd(
                "1", "Gift",
                [self] {
                    // Tested again because this runs after the ad, when the menu may be gone or
                    // another press may have started the load.
                    if (!self || self->_loading) return;
                    self->engine().prefs().setInt(BoardKeys::Continue, 1);
                    self->loadGame();
                },
                {}, {});
        });
    if (NoAD_btn) NoAD_btn->clicked().add([self] {
            if (!self || self->_loading) return;
            self->engine().prefs().setInt(BoardKeys::Continue, 2);
            self->loadGame();
        });
}
