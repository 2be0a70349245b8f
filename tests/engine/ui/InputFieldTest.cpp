// Input fields: editing after a tap, the length limit in whole characters, and their listeners.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

TEST_F(EngineTest, InputFieldEditsAfterATapWithinItsLimit) {
    SceneObject& object = engine.createObject("AccountEMail");
    object.setSize({600, 100});
    object.addComponent<Image>();
    auto& field = object.addComponent<InputField>();
    auto& shown = object.createChild("Text").addComponent<Text>();
    auto& hint = object.createChild("Placeholder").addComponent<Text>();
    field.setTextDisplay(&shown);
    field.setPlaceholderDisplay(&hint);
    field.setPlaceholder("E-mail");
    field.setMaxLength(5);
    std::vector<std::string> changes, ends;
    field.changed().add([&](const std::string& text) { changes.push_back(text); });
    field.editEnded().add([&](const std::string& text) { ends.push_back(text); });

    field.type("ignored");
    EXPECT_EQ(field.text(), "") << "typing reaches only the field being edited";
    engine.tapWorld(object.worldCenter());
    ASSERT_TRUE(field.isEditing());
    EXPECT_TRUE(hint.object().activeSelf());
    field.type("a<é");
    field.type("日本語");  // only two more characters fit
    EXPECT_EQ(field.text(), "a<é日本");
    EXPECT_EQ(shown.plainText(), "a<é日本|") << "typed markup is shown as typed, with the caret";
    EXPECT_FALSE(hint.object().activeSelf());
    field.backspace();
    field.type("本語");
    field.type("x");  // full: no change
    EXPECT_EQ(changes, (std::vector<std::string>{"a<é", "a<é日本", "a<é日", "a<é日本"}));

    object.setActive(false);
    EXPECT_FALSE(field.isEditing()) << "a hidden field stops editing";
    EXPECT_EQ(ends, (std::vector<std::string>{"a<é日本"}));
}

namespace {

struct TwoFields {
    explicit TwoFields(Engine& engine) {
        for (InputField** field : {&first, &second}) {
            SceneObject& object = engine.createObject(field == &first ? "First" : "Second");
            object.setSize({600, 100});
            *field = &object.addComponent<InputField>();
        }
        shown = &first->object().createChild("Text").addComponent<Text>();
        first->setTextDisplay(shown);
    }
    InputField* first = nullptr;
    InputField* second = nullptr;
    Text* shown = nullptr;
};

}  // namespace

TEST_F(EngineTest, InputFieldEditsAtItsCaretByWholeCharacters) {
    TwoFields fields(engine);
    InputField& field = *fields.first;
    field.setText("aé日");
    field.beginEdit();
    EXPECT_EQ(field.caret(), 3u) << "editing starts at the end";
    const struct {
        std::vector<KeyInput> inputs;
        const char* text;
        const char* shown;
    } steps[] = {
        {{KeyInput::Press(Key::Left), KeyInput::Press(Key::Left)}, "aé日", "a|é日"},
        {{KeyInput::Typed("b")}, "abé日", "ab|é日"},
        {{KeyInput::Press(Key::Delete)}, "ab日", "ab|日"},
        {{KeyInput::Press(Key::Backspace)}, "a日", "a|日"},
        {{KeyInput::Press(Key::Home), KeyInput::Press(Key::Backspace)}, "a日", "|a日"},
        {{KeyInput::Press(Key::End), KeyInput::Press(Key::Delete)}, "a日", "a日|"},
        {{KeyInput::Press(Key::Right), KeyInput::Typed("\tz\n")}, "a日z", "a日z|"},
        {{KeyInput::Press(Key::SelectAll), KeyInput::Typed("new")}, "new", "new|"},
        {{KeyInput::Press(Key::SelectAll), KeyInput::Press(Key::Backspace)}, "", "|"},
    };
    for (const auto& step : steps) {
        for (const auto& input : step.inputs) field.handle(input);
        EXPECT_EQ(field.text(), step.text);
        EXPECT_EQ(fields.shown->text(), step.shown);
    }
}

TEST_F(EngineTest, AnInputMethodComposesAtTheCaretUntilItCommits) {
    TwoFields fields(engine);
    InputField& field = *fields.first;
    field.setMaxLength(4);
    field.setText("ab");
    field.beginEdit();
    field.handle(KeyInput::Press(Key::Left));
    field.handle(KeyInput::Composing("にほ", 1));
    EXPECT_EQ(field.text(), "ab") << "composing is not typing";
    EXPECT_EQ(fields.shown->text(), "aに|ほb");
    field.handle(KeyInput::Press(Key::Backspace));  // the input method's own key
    EXPECT_EQ(field.text(), "ab");
    field.handle(KeyInput::Typed("日本語"));
    EXPECT_EQ(field.text(), "a日本b") << "committed within the length limit";
    EXPECT_EQ(field.composition(), "");
}

TEST_F(EngineTest, KeysGoToTheFocusedFieldOnlyAndTabEnterAndPasteWork) {
    TwoFields fields(engine);
    InputField::SetClipboardReader([] { return std::string("pasted\nline"); });
    fields.first->beginEdit();
    engine.keyboard().text("x");
    engine.keyboard().press(Key::Paste);
    engine.keyboard().press(Key::Space);
    engine.tick(testsupport::kFrame);
    EXPECT_EQ(fields.first->text(), "xpastedline");
    EXPECT_FALSE(engine.keyboard().pressedThisFrame(Key::Space)) << "the game does not see keys typed into a field";

    engine.keyboard().press(Key::Tab);
    engine.tick(testsupport::kFrame);
    EXPECT_TRUE(fields.second->isEditing());
    engine.keyboard().press(Key::Tab);
    engine.tick(testsupport::kFrame);
    EXPECT_TRUE(fields.first->isEditing()) << "Tab wraps round";

    std::vector<std::string> ended;
    fields.first->editEnded().add([&](const std::string& text) { ended.push_back(text); });
    engine.keyboard().press(Key::Enter);
    engine.keyboard().press(Key::Escape);
    engine.tick(testsupport::kFrame);
    EXPECT_EQ(InputField::focused(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{"xpastedline"}));
    EXPECT_TRUE(engine.keyboard().pressedThisFrame(Key::Escape)) << "Escape stays the back key";
    InputField::SetClipboardReader({});
}
