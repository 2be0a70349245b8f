// Menu start-up: first-launch flag, mode choice and the continue or start-again choice.
#include "board/MainScenes.h"

#include "board/SceneIndex.h"
#include "ads/CAd.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"

void MainScenes::onStart() {
    auto& prefs = engine().prefs();
    prefs.setInt("FirstEnterGame", prefs.getInt("aaa") != 0 ? 1 : 0);
    prefs.setInt("aaa", 1);
    if (prefs.getInt("Model1Final") == 1 && Scene1_btn) Scene1_btn->setInteractable(false);

    auto self = engine::Ref<MainScenes>(this);
    auto showPanel = [self] {
        if (self && self->Panel) self->Panel->setActive(true);
    };
    if (Scene1_btn) Scene1_btn->clicked().add([self, showPanel] {
            if (!self) return;
            auto& store = self->engine().prefs();
            store.setInt("SwitchScenes", 1);
            if (store.getInt("Scene1index") <= 0) self->engine().loadScene(board::kGameScene);
            else showPanel();
        });
    if (Scene2_btn) Scene2_btn->clicked().add([self, showPanel] {
            if (!self) return;
            auto& store = self->engine().prefs();
            store.setInt("SwitchScenes", 2);
            if (store.getInt("index") < 5) self->engine().loadScene(board::kGameScene);
            else showPanel();
        });
    if (AD_btn) AD_btn->clicked().add([self] {
            Voltrel::Ad::CAd::Ad().ShowRewardAd(
                "1", "Gift",
                [self] {
                    if (!self) return;
                    self->engine().prefs().setInt("Continue", 1);
                    self->engine().loadScene(board::kGameScene);
                },
                {}, {});
        });
    if (NoAD_btn) NoAD_btn->clicked().add([self] {
            if (!self) return;
            self->engine().prefs().setInt("Continue", 2);
            self->engine().loadScene(board::kGameScene);
        });
}
