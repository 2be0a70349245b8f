// The setting is read when a tile appears, so tiles made later by falls, shuffles or new levels follow it too.
#include "board/assist/ColorBlindSymbols.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "services/localization/LanguageMgr.h"
#include "services/localization/LanguageText.h"

bool ColorBlindSymbol::On(engine::Engine& engine) { return engine.prefs().getInt(kStoredKey, 0) != 0; }

void ColorBlindSymbol::SetOn(engine::Engine& engine, bool on) {
    engine.prefs().setInt(kStoredKey, on ? 1 : 0);
    for (engine::SceneObject* root : engine.roots())
        for (ColorBlindSymbol* tile : root->componentsInChildren<ColorBlindSymbol>(true)) tile->apply(on);
}

void ColorBlindSymbol::onEnable() { apply(On(engine())); }

void ColorBlindSymbol::apply(bool on) {
    if (Symbol && Symbol->activeSelf() != on) Symbol->setActive(on);
}

void ColorBlindSwitch::onStart() {
    show(ColorBlindSymbol::On(engine()));
    if (auto* button = object().component<engine::Button>())
        button->clicked().add([self = engine::Ref<ColorBlindSwitch>(this)] {
            if (!self) return;
            const bool on = !ColorBlindSymbol::On(self->engine());
            ColorBlindSymbol::SetOn(self->engine(), on);
            self->show(on);
        });
}

void ColorBlindSwitch::show(bool on) {
    engine::Text* state = State.get();
    if (!state) return;
    const char* key = on ? "ON" : "OFF";
    // The key travels with the text, so a change of language later shows the state in the new language.
    if (auto* given = state->object().component<ToolUtil::LanguageText>()) given->Key = key;
    state->setText(ToolUtil::LanguageMgr::GetValueToKey(key));
}
