// The colour-blind setting: a distinct symbol on each of the five tile colours while it is on; stored.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class Engine;
}

// On a tile: shows its `Symbol` child while the setting is on.
class ColorBlindSymbol : public engine::Component {
public:
    static constexpr std::string_view kStoredKey = "ColorBlindSymbols";
    // One per colour, in colour order: shapes that differ in outline, not only in hue.
    static constexpr std::string_view kSymbols[] = {"●", "▲", "◆", "■", "★"};

    engine::Ref<engine::SceneObject> Symbol;

    static bool On(engine::Engine& engine);
    // Stores the setting and shows or hides the symbol of every tile in play.
    static void SetOn(engine::Engine& engine, bool on);

protected:
    void onEnable() override;

private:
    void apply(bool on);
};

// On the pause panel's switch button: a press turns the setting over; `State` reads "ON" or "OFF".
class ColorBlindSwitch : public engine::Component {
public:
    engine::Ref<engine::Text> State;

protected:
    void onStart() override;

private:
    void show(bool on);
};
