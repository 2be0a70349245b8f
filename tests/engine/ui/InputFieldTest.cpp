// Input fields: editing after a tap, the length limit in whole characters, and their listeners.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

// Drives one input field through a whole edit: typing before the tap is dropped, a tap on its
// image starts the edit, and hiding the object ends it. The field writes its content to one child
// text and shows the hint in another while it is empty. Two listeners record what it reports along
// the way.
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
    // Removes one whole character, 本, not one byte. That leaves four of five, so 本 fits again and
    // 語 is dropped.
    field.backspace();
    field.type("本語");
    field.type("x");  // full: no change
    EXPECT_EQ(changes, (std::vector<std::string>{"a<é", "a<é日本", "a<é日", "a<é日本"}));

    // Ending the edit this way still reports the final text, exactly once.
    object.setActive(false);
    EXPECT_FALSE(field.isEditing()) << "a hidden field stops editing";
    EXPECT_EQ(ends, (std::vector<std::string>{"a<é日本"}));
}
