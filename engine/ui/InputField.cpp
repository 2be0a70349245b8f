// Text editing by whole UTF-8 characters, so a limit or a backspace never splits one.
#include "engine/ui/InputField.h"

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the first `count` characters of `text`.
size_t prefixBytes(std::string_view text, size_t count) {
    size_t at = 0;
    for (size_t seen = 0; at < text.size(); ++at) {
        if (!continuationByte(text[at]) && seen++ == count) break;
    }
    return at;
}

Ref<InputField>& focusedField() {
    static Ref<InputField> field;
    return field;
}

}  // namespace

void InputField::setText(std::string text) {
    if (_maxLength > 0) text.resize(prefixBytes(text, _maxLength));
    if (text == _text) return;
    _text = std::move(text);
    refreshDisplays();
    _changed.notify(_text);
}

void InputField::setPlaceholder(std::string placeholder) {
    _placeholder = std::move(placeholder);
    refreshDisplays();
}

void InputField::setMaxLength(size_t length) {
    _maxLength = length;
    setText(_text);
}

InputField* InputField::focused() { return focusedField().get(); }

void InputField::beginEdit() {
    if (!_interactable || isEditing()) return;
    if (InputField* other = focused()) other->endEdit();
    focusedField() = this;
}

void InputField::type(std::string_view characters) {
    if (isEditing()) setText(_text + std::string(characters));
}

void InputField::backspace() {
    if (!isEditing() || _text.empty()) return;
    size_t cut = _text.size() - 1;
    while (cut > 0 && continuationByte(_text[cut])) --cut;
    setText(_text.substr(0, cut));
}

void InputField::endEdit() {
    if (!isEditing()) return;
    focusedField().reset();
    _editEnded.notify(_text);
}

void InputField::setTextDisplay(Text* display) {
    _textDisplay = display;
    if (display) display->setRichText(false);  // typed '<' is text, not a tag
    refreshDisplays();
}

void InputField::setPlaceholderDisplay(Text* display) {
    _placeholderDisplay = display;
    refreshDisplays();
}

void InputField::onTap() { beginEdit(); }

void InputField::onDisable() { endEdit(); }

void InputField::refreshDisplays() {
    if (Text* display = _textDisplay.get()) display->setText(_text);
    if (Text* hint = _placeholderDisplay.get()) {
        hint->setText(_placeholder);
        hint->object().setActive(_text.empty());
    }
}

}  // namespace engine
