// Keys handed in by a front end; each press is seen for exactly one frame, like the back key.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class Key { Escape, Enter, Tab, Backspace, Space, Left, Right, Up, Down, Digit1, Digit2, Digit3 };

class Keyboard {
public:
    // Seen by the next frame.
    void press(Key key) { _pending.push_back(key); }
    bool pressedThisFrame(Key key) const;
    // Called at the input point of every frame.
    void beginFrame();

    // "Escape", "Enter", "Tab", "Backspace", "Space", "Left", "Right", "Up", "Down", "1", "2", "3".
    static std::optional<Key> fromName(std::string_view name);

private:
    std::vector<Key> _pending;
    std::vector<Key> _thisFrame;
};

}  // namespace engine
