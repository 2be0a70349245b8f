// An editable line of text: a tap focuses it; typed and composed text goes in at a caret, with the editing keys,
// select-all, paste, Enter to confirm and Tab to the next field.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Keyboard.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Component, public TapHandler {
public:
    // Shown at the caret while the field is edited.
    static constexpr std::string_view kCaret = "|";

    const std::string& text() const { return _text; }
    // Cut to the length limit; the caret goes to the end. Listeners of `changed` run when the text actually changes.
    void setText(std::string text);
    const std::string& placeholder() const { return _placeholder; }
    void setPlaceholder(std::string placeholder);
    // In characters (UTF-8 code points); 0 means no limit.
    size_t maxLength() const { return _maxLength; }
    void setMaxLength(size_t length);
    bool interactable() const { return _interactable; }
    void setInteractable(bool interactable) { _interactable = interactable; }

    ListenerList<const std::string&>& changed() { return _changed; }
    // Editing ended: Enter, another field focused, or the field hidden.
    ListenerList<const std::string&>& editEnded() { return _editEnded; }

    // Editing: at most one field at a time, like a phone keyboard's focus.
    static InputField* focused();
    bool isEditing() const { return focused() == this; }
    void beginEdit();
    void endEdit();

    // All of these act only while the field is edited. Positions are in characters.
    void type(std::string_view characters);  // replaces the selection; control characters are dropped
    void backspace();
    void deleteForward();
    void moveCaret(int characters);
    void home();
    void end();
    void selectAll();
    void paste();
    // What an input method is composing: shown at the caret, not part of the text until committed by type().
    void setComposition(std::string composing, size_t cursor);
    size_t caret() const { return _caret; }
    bool hasSelection() const { return _anchor.has_value() && *_anchor != _caret; }
    const std::string& composition() const { return _composition; }
    // One keyboard input, as the engine routes them to the focused field.
    void handle(const KeyInput& input);
    // Focuses the next interactable field shown, in tree order (wrapping); stays when there is none.
    void focusNext();

    // The frame's keyboard inputs go to the focused field, and then nobody else sees them.
    static void RouteKeyboard(Keyboard& keyboard);
    // Where paste reads from; none pastes nothing. The desktop front end sets the system clipboard.
    static void SetClipboardReader(std::function<std::string()> reader);

    // Where the text and, while it is empty, the placeholder are shown.
    void setTextDisplay(Text* display);
    void setPlaceholderDisplay(Text* display);

    void onTap() override;

protected:
    void onDisable() override;

private:
    void refreshDisplays();
    void replaceSelection(std::string_view inserted);
    void edit(std::string text, size_t caret);

    std::string _text;
    std::string _placeholder;
    size_t _maxLength = 0;
    bool _interactable = true;
    size_t _caret = 0;
    std::optional<size_t> _anchor;  // the selection's other end
    std::string _composition;
    size_t _compositionCursor = 0;
    ListenerList<const std::string&> _changed;
    ListenerList<const std::string&> _editEnded;
    Ref<Text> _textDisplay;
    Ref<Text> _placeholderDisplay;
};

}  // namespace engine
