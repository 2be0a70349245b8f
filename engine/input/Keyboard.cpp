// Key presses and text latched per frame, and the key names scripts use.
#include "engine/input/Keyboard.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

// Gathers key and text input between frames and shows it to one frame at a time. Input waits in a
// pending list until beginFrame() makes it the frame's own and discards the previous frame's;
// queries read only that list, and a text field can strip it down to one key. Lookup by name and
// the printed list share one table, so they agree.
constexpr std::array<std::pair<std::string_view, Key>, 17> kNames{{
    {"Escape", Key::Escape}, {"Enter", Key::Enter}, {"Tab", Key::Tab}, {"Backspace", Key::Backspace},
    {"Space", Key::Space}, {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down},
    {"1", Key::Digit1}, {"2", Key::Digit2}, {"3", Key::Digit3}, {"Delete", Key::Delete}, {"Home", Key::Home},
    {"End", Key::End}, {"Ctrl+A", Key::SelectAll}, {"Ctrl+V", Key::Paste},
}};

}  // namespace

bool Keyboard::pressedThisFrame(Key key) const {
    return std::any_of(_thisFrame.begin(), _thisFrame.end(),
                       [key](const KeyInput& input) { return input.kind == KeyInput::Kind::Press && input.key == key; });
}

void Keyboard::beginFrame() {
    _thisFrame = std::move(_pending);
    // A moved-from vector may hold anything, so it is emptied before new input arrives.
    _pending.clear();
}

void Keyboard::consumeAllBut(Key kept) {
    std::erase_if(_thisFrame, [kept](const KeyInput& input) { return input.kind != KeyInput::Kind::Press || input.key != kept; });
}

std::optional<Key> Keyboard::fromName(std::string_view name) {
    for (const auto& [text, key] : kNames)
        if (text == name) return key;
    return std::nullopt;
}

std::string Keyboard::names() {
    std::string all;
    for (const auto& [text, key] : kNames) all += (all.empty() ? "" : ", ") + std::string(text);
    return all;
}

}  // namespace engine
