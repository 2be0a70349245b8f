// Key presses latched per frame, and the key names scripts use.
#include "engine/input/Keyboard.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

bool Keyboard::pressedThisFrame(Key key) const {
    return std::find(_thisFrame.begin(), _thisFrame.end(), key) != _thisFrame.end();
}

void Keyboard::beginFrame() {
    _thisFrame = std::move(_pending);
    _pending.clear();
}

std::optional<Key> Keyboard::fromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Key>, 12> kNames{{
        {"Escape", Key::Escape}, {"Enter", Key::Enter}, {"Tab", Key::Tab}, {"Backspace", Key::Backspace},
        {"Space", Key::Space}, {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down},
        {"1", Key::Digit1}, {"2", Key::Digit2}, {"3", Key::Digit3},
    }};
    for (const auto& [text, key] : kNames)
        if (text == name) return key;
    return std::nullopt;
}

}  // namespace engine
