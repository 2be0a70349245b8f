// `hover PATH` rests the mouse on an object's centre (or a board tile's, with `hover ROW COL`), `hover` takes it
// off the window; `scroll PATH STEPS` turns the mouse wheel over an object's centre; each runs the one frame
// that sees it.
#include "app/headless/PointerCommands.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "app/headless/HeadlessDriver.h"
#include "board/CreateStar.h"
#include "engine/input/PointerHover.h"
#include "engine/runtime/Engine.h"

namespace app {

namespace {

// Moves and scrolls the mouse by protocol. `hover` turns its arguments into one world point, or
// none, stores it in the engine's PointerHover and runs a frame; `scroll` turns the wheel at an
// object's centre and runs a frame. Arguments are resolved before the input changes, so a command
// that throws leaves the pointer as it was and runs no frame.
std::optional<int> cellIndex(const std::string& text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Accepts 0 to 9 only, so 10, -1 and 3x all give no value.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 9) return std::nullopt;
    return value;
}

}  // namespace

void addPointerCommands(HeadlessDriver& driver) {
    driver.addCommand("hover", [&driver](const HeadlessDriver::Args& args) -> nlohmann::json {
        engine::Engine& engine = driver.engine();
        // Stays empty for a bare `hover`, which is how PointerHover is told that the mouse has
        // left the window.
        std::optional<engine::Vec2> at;
        if (args.size() == 1) {
            at = driver.resolve(args[0], true).worldCenter();
        } else if (args.size() == 2) {
            const auto row = cellIndex(args[0]), col = cellIndex(args[1]);
            if (!row || !col) throw CommandError("ROW and COL must be whole numbers from 0 to 9");
            CreateStar* board = CreateStar::instance.get();
            // Having no board and having no tile in that cell both end as null, so they share one
            // error.
            Brixel_Cell* tile = board ? board->tiles.TileAt(*row, *col) : nullptr;
            if (!tile) throw CommandError("no tile at row " + args[0] + ", column " + args[1]);
            at = tile->object().worldCenter();
        } else if (!args.empty()) {
            throw CommandError("usage: hover [PATH | ROW COL]");
        }
        // Set before the tick, so the frame that follows already sees the new position.
        engine.singleton<engine::PointerHover>().set(at);
        engine.tick(driver.frameSeconds());
        if (!at) return {{"ok", true}, {"at", nullptr}};
        return {{"ok", true}, {"at", {at->x, at->y}}};
    });
    driver.addCommand("scroll", [&driver](const HeadlessDriver::Args& args) -> nlohmann::json {
        if (args.size() != 2) throw CommandError("usage: scroll PATH STEPS");
        float steps = 0;
        const auto [end, error] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), steps);
        if (error != std::errc() || end != args[1].data() + args[1].size() || std::abs(steps) > 100)
            throw CommandError("STEPS must be a number from -100 to 100");
        engine::Engine& engine = driver.engine();
        // The result of wheelWorld is taken before the frame runs, so scrolled tells how the wheel
        // turn itself was received, not what the frame did afterwards.
        const bool scrolled = engine.wheelWorld(driver.resolve(args[0], true).worldCenter(), steps);
        engine.tick(driver.frameSeconds());
        return {{"ok", true}, {"scrolled", scrolled}};
    });
}

}  // namespace app
