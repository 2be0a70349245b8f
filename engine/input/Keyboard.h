// Keys and typed text handed in by a front end; each press is seen for exactly one frame, like the back key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Key {
    Escape, Enter, Tab, Backspace, Space, Left, Right, Up, Down, Digit1, Digit2, Digit3,
    Delete, Home, End, SelectAll, Paste,
};

// One keyboard input in the order it came: a key, committed text, or the text an input method is composing.
struct KeyInput {
    enum class Kind { Press, Text, Composition } kind = Kind::Press;
    Key key = Key::Escape;
    std::string text;
    size_t cursor = 0;  // composition: caret inside `text`, in characters
};

class Keyboard {
public:
    // Seen by the next frame.
    void press(Key key) { _pending.push_back({KeyInput::Kind::Press, key, {}, 0}); }
    void text(std::string committed) { _pending.push_back({KeyInput::Kind::Text, Key::Escape, std::move(committed), 0}); }
    // An empty composition ends the one in progress.
    void composition(std::string composing, size_t cursor) {
        _pending.push_back({KeyInput::Kind::Composition, Key::Escape, std::move(composing), cursor});
    }
    bool pressedThisFrame(Key key) const;
    const std::vector<KeyInput>& inputsThisFrame() const { return _thisFrame; }
    // Called at the input point of every frame.
    void beginFrame();
    // The frame's inputs went to a text field: nothing else sees them but presses of `kept`.
    void consumeAllBut(Key kept);

    // "Escape", "Enter", "Tab", "Backspace", "Space", "Left", "Right", "Up", "Down", "1", "2", "3", "Delete",
    // "Home", "End", "Ctrl+A", "Ctrl+V".
    static std::optional<Key> fromName(std::string_view name);
    static std::string names();

private:
    std::vector<KeyInput> _pending;
    std::vector<KeyInput> _thisFrame;
};

}  // namespace engine
