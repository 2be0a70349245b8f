// An editable line of text: a tap starts editing, typed text is appended up to a length limit.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Component, public TapHandler {
public:
    const std::string& text() const { return _text; }
    // Cut to the length limit; listeners of `changed` run when the text actually changes.
    void setText(std::string text);
    const std::string& placeholder() const { return _placeholder; }
    void setPlaceholder(std::string placeholder);
    // In characters (UTF-8 code points); 0 means no limit.
    size_t maxLength() const { return _maxLength; }
    void setMaxLength(size_t length);
    bool interactable() const { return _interactable; }
    void setInteractable(bool interactable) { _interactable = interactable; }

    ListenerList<const std::string&>& changed() { return _changed; }
    ListenerList<const std::string&>& editEnded() { return _editEnded; }

    // Editing: at most one field at a time, like a phone keyboard's focus. The front end sends keys here.
    static InputField* focused();
    bool isEditing() const { return focused() == this; }
    void beginEdit();
    void type(std::string_view characters);
    void backspace();
    void endEdit();

    // Where the text and, while it is empty, the placeholder are shown.
    void setTextDisplay(Text* display);
    void setPlaceholderDisplay(Text* display);

    void onTap() override;

protected:
    void onDisable() override;

private:
    void refreshDisplays();

    std::string _text;
    std::string _placeholder;
    size_t _maxLength = 0;
    bool _interactable = true;
    ListenerList<const std::string&> _changed;
    ListenerList<const std::string&> _editEnded;
    Ref<Text> _textDisplay;
    Ref<Text> _placeholderDisplay;
};

}  // namespace engine
