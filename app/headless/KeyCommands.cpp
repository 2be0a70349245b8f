// `key NAME` presses one key and runs the frame that sees it; Escape is also the back key.
#include "app/headless/KeyCommands.h"

#include "app/headless/HeadlessDriver.h"
#include "engine/input/Keyboard.h"
#include "engine/runtime/Engine.h"

namespace app {

void addKeyCommands(HeadlessDriver& driver) {
    driver.addCommand("key", [&driver](const HeadlessDriver::Args& args) -> nlohmann::json {
        if (args.size() != 1) throw CommandError("usage: key NAME");
        const auto key = engine::Keyboard::fromName(args[0]);
        if (!key)
            throw CommandError("unknown key '" + args[0] + "' (" + engine::Keyboard::names() + ")");
        engine::Engine& engine = driver.engine();
        engine.keyboard().press(*key);
        if (*key == engine::Key::Escape) engine.backKey();
        engine.tick(driver.frameSeconds());
        return {{"ok", true}, {"key", args[0]}};
    });
}

}  // namespace app
