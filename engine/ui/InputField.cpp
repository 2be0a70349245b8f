// Text editing by whole UTF-8 characters, so a limit, a caret move or a deletion never splits one.
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// In UTF-8, every byte of a character after its first has the top bits 10.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the first `count` characters of `text`.
size_t prefixBytes(std::string_view text, size_t count) {
    // Stops at the first byte of the character after the wanted ones, so trailing bytes stay with
    // their character. For "é!" and a count of 1, the two bytes of "é" are passed and "!" stops
    // the loop at 2. A count beyond the text gives its whole length.
    size_t at = 0;
    for (size_t seen = 0; at < text.size(); ++at) {
        if (!continuationByte(text[at]) && seen++ == count) break;
    }
    return at;
}

size_t characters(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !continuationByte(c); }));
}

// A line of text: no control characters (a pasted line break or tab would break the one-line field).
std::string printable(std::string_view text) {
    // The comparison is made unsigned because bytes of non-ASCII characters could be negative as
    // plain char and would be dropped.
    std::string kept;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept += c;
    return kept;
}

// The one record of focus, shared by all fields; isEditing is derived from it, so no field holds a
// flag that could disagree.
Ref<InputField>& focusedField() {
    static Ref<InputField> field;
    return field;
}

std::function<std::string()>& clipboardReader() {
    static std::function<std::string()> reader;
    return reader;
}

void collectFields(SceneObject& object, std::vector<InputField*>& found) {
    // A hidden or destroyed object ends the walk here, leaving out its whole subtree. Parents come
    // before their children, which gives Tab its order.
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    if (auto* field = object.component<InputField>(); field && field->interactable()) found.push_back(field);
    for (const auto& child : object.children()) collectFields(*child, found);
}

}  // namespace

void InputField::setText(std::string text) {
    // Cut before the caret is counted, so the caret cannot lie beyond the shortened text.
    if (_maxLength > 0) text.resize(prefixBytes(text, _maxLength));
    const size_t caret = characters(text);
    _anchor.reset();
    _composition.clear();
    edit(std::move(text), caret);
}

// Both setText and replaceSelection end here. The text, caret and displays are updated before the
// listeners run, so a listener may call setText itself; once that leaves the text as it is, no
// further notification follows.
void InputField::edit(std::string text, size_t caret) {
    _caret = caret;
    const bool changed = text != _text;
    _text = std::move(text);
    refreshDisplays();
    if (changed) _changed.notify(_text);
}

void InputField::setPlaceholder(std::string placeholder) {
    _placeholder = std::move(placeholder);
    refreshDisplays();
}

void InputField::setMaxLength(size_t length) {
    _maxLength = length;
    // Applies the new limit to the present text; `changed` runs only if something was cut off.
    setText(_text);
}

InputField* InputField::focused() { return focusedField().get(); }

void InputField::beginEdit() {
    if (!_interactable || isEditing()) return;
    // The other field must end first: its endEdit clears the shared focus, which would undo the
    // assignment below if it came later.
    if (InputField* other = focused()) other->endEdit();
    focusedField() = this;
    _caret = characters(_text);
    _anchor.reset();
    refreshDisplays();
}

void InputField::endEdit() {
    if (!isEditing()) return;
    // Focus is cleared before the refresh, so the caret mark disappears, and before the
    // notification, so listeners find editing over. Later calls return at the guard above, so one
    // edit ends only once.
    focusedField().reset();
    _composition.clear();
    _anchor.reset();
    refreshDisplays();
    _editEnded.notify(_text);
}

// Every edit by typing or deleting passes through here. In "hello" with the anchor at 1 and the
// caret at 4, inserting "i" keeps "ho", gives "hio" and leaves the caret at 2.
void InputField::replaceSelection(std::string_view inserted) {
    size_t from = _caret, to = _caret;
    if (_anchor) {
        // The anchor may lie on either side of the caret, so the ends are put in order.
        from = std::min(*_anchor, _caret);
        to = std::max(*_anchor, _caret);
    }
    _anchor.reset();
    const size_t fromByte = prefixBytes(_text, from);
    const size_t toByte = prefixBytes(_text, to);
    std::string kept = _text.substr(0, fromByte) + _text.substr(toByte);
    std::string added(inserted);
    if (_maxLength > 0) {
        // Room is counted after the selection is removed, so a full field still accepts a
        // replacement. The comparison avoids wrapping below zero, as the sizes are unsigned.
        const size_t room = _maxLength > characters(kept) ? _maxLength - characters(kept) : 0;
        added.resize(prefixBytes(added, room));
    }
    edit(kept.insert(fromByte, added), from + characters(added));
}

void InputField::type(std::string_view characters) {
    if (!isEditing()) return;
    // Committed text takes the place of the composition; left in, both would be shown.
    _composition.clear();
    replaceSelection(printable(characters));
}

void InputField::backspace() {
    if (!isEditing()) return;
    if (!hasSelection()) {
        if (_caret == 0) return;
        // Selects the character before the caret, so that deleting it is the same as replacing a
        // selection with nothing.
        _anchor = _caret - 1;
    }
    replaceSelection("");
}

void InputField::deleteForward() {
    if (!isEditing()) return;
    if (!hasSelection()) {
        // At the end of the text there is nothing to select; an anchor past it would be out of
        // range.
        if (_caret >= characters(_text)) return;
        _anchor = _caret + 1;
    }
    replaceSelection("");
}

void InputField::moveCaret(int by) {
    if (!isEditing()) return;
    // Signed arithmetic lets a move left from 0 give -1, which is clamped to 0 instead of wrapping
    // to a huge position.
    const long long to = static_cast<long long>(_caret) + by;
    _caret = static_cast<size_t>(std::clamp<long long>(to, 0, static_cast<long long>(characters(_text))));
    _anchor.reset();
    refreshDisplays();
}

void InputField::home() {
    if (!isEditing()) return;
    _caret = 0;
    _anchor.reset();
    refreshDisplays();
}

void InputField::end() {
    if (!isEditing()) return;
    _caret = characters(_text);
    _anchor.reset();
    refreshDisplays();
}

void InputField::selectAll() {
    if (!isEditing()) return;
    // In an empty field anchor and caret are both 0, which hasSelection reports as no selection.
    _anchor = 0;
    _caret = characters(_text);
    refreshDisplays();
}

void InputField::paste() {
    // Going through type gives pasted text the same filtering and length limit as typed text.
    if (isEditing() && clipboardReader()) type(clipboardReader()());
}

void InputField::setComposition(std::string composing, size_t cursor) {
    if (!isEditing()) return;
    _composition = printable(composing);
    // Limited after filtering, since dropped control characters can leave the composition shorter
    // than the cursor expects.
    _compositionCursor = std::min(cursor, characters(_composition));
    refreshDisplays();
}

void InputField::handle(const KeyInput& input) {
    switch (input.kind) {
        case KeyInput::Kind::Text: type(input.text); return;
        case KeyInput::Kind::Composition: setComposition(input.text, input.cursor); return;
        case KeyInput::Kind::Press: break;
    }
    // While an input method composes, the editing keys are its own.
    if (!_composition.empty() && input.key != Key::Tab) return;
    switch (input.key) {
        case Key::Backspace: backspace(); break;
        case Key::Delete: deleteForward(); break;
        case Key::Left: moveCaret(-1); break;
        case Key::Right: moveCaret(1); break;
        case Key::Home: home(); break;
        case Key::End: end(); break;
        case Key::SelectAll: selectAll(); break;
        case Key::Paste: paste(); break;
        case Key::Enter: endEdit(); break;
        case Key::Tab: focusNext(); break;
        default: break;
    }
}

void InputField::focusNext() {
    std::vector<InputField*> fields;
    for (SceneObject* root : engine().roots())
        if (root) collectFields(*root, fields);
    // A field that is hidden or no longer interactable is not in the list, and then focus stays
    // put.
    const auto self = std::find(fields.begin(), fields.end(), this);
    if (self == fields.end() || fields.size() < 2) return;
    InputField* next = std::next(self) == fields.end() ? fields.front() : *std::next(self);
    // beginEdit also ends editing in this field, running its editEnded listeners.
    next->beginEdit();
}

void InputField::RouteKeyboard(Keyboard& keyboard) {
    if (!focused() || keyboard.inputsThisFrame().empty()) return;
    // Loops over a copy, as listeners run by a field could affect the keyboard's own list. Focus
    // is looked up again for each input, so text typed after a Tab in the same frame goes to the
    // next field.
    for (const KeyInput& input : std::vector<KeyInput>(keyboard.inputsThisFrame()))
        if (InputField* field = focused()) field->handle(input);
    // Escape stays the back key's; everything else belonged to the field.
    keyboard.consumeAllBut(Key::Escape);
}

void InputField::SetClipboardReader(std::function<std::string()> reader) { clipboardReader() = std::move(reader); }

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
    if (Text* display = _textDisplay.get()) {
        if (isEditing()) {
            // The composition is split at its own cursor: text "abcd" with the caret at 2,
            // composing "xy" with its cursor at 1, shows "abx|ycd".
            const size_t at = prefixBytes(_text, _caret);
            const size_t split = prefixBytes(_composition, _compositionCursor);
            display->setText(_text.substr(0, at) + _composition.substr(0, split) + std::string(kCaret) +
                             _composition.substr(split) + _text.substr(at));
        } else {
            display->setText(_text);
        }
    }
    if (Text* hint = _placeholderDisplay.get()) {
        // Without a placeholder of its own the display keeps its text, so a localized caption can serve as the hint.
        if (!_placeholder.empty()) hint->setText(_placeholder);
        // The hint also hides during composition, when the text itself may still be empty but
        // characters are already on show.
        hint->object().setActive(_text.empty() && _composition.empty());
    }
}

}  // namespace engine
