// `type PATH TEXT` focuses the input field at PATH, replaces its whole text as if typed and runs one frame; the
// field stays focused and nothing is confirmed, so `key Enter` or `key Tab` can follow.
#include "app/headless/TextCommands.h"

#include "app/headless/HeadlessDriver.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"

namespace app {

void addTextCommands(HeadlessDriver& driver) {
    driver.addCommand("type", [&driver](const HeadlessDriver::Args& args) -> nlohmann::json {
        if (args.size() != 2) throw CommandError("usage: type PATH TEXT");
        engine::SceneObject& object = driver.resolve(args[0], true);
        auto* field = object.component<engine::InputField>();
        if (!field) throw CommandError("'" + args[0] + "' is not an input field");
        if (!field->interactable()) throw CommandError("'" + args[0] + "' is not interactable");
        field->beginEdit();
        field->selectAll();
        if (args[1].empty()) field->backspace();
        else field->type(args[1]);
        driver.engine().tick(driver.frameSeconds());
        return {{"ok", true}, {"path", args[0]}, {"text", field->text()}, {"editing", field->isEditing()}};
    });
}

}  // namespace app
