// Built-in protocol commands over the engine; malformed input is answered, never fatal.
#include "app/headless/HeadlessDriver.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <thread>

#include "app/GameSetup.h"
#include "app/headless/SplitCommand.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/runtime/Engine.h"
#include "engine/web/WebClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

using nlohmann::json;

// Runs a line protocol over the engine: run reads a line, execute splits it and calls the handler
// stored under its first word, and the JSON result goes out as one line. Handlers report bad input
// by throwing CommandError, which execute turns into an error answer, so the parse helpers here
// can throw freely. Time moves only when a command ticks the engine, as `advance` and `network`
// do. finish quits the engine and records whether the preferences were saved, which decides the
// exit code.
double parseNumber(const std::string& text, const char* what) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        throw CommandError(std::string("not a number for ") + what + ": '" + text + "'");
    return value;
}

// Parses as double first so that a value too large for a float is refused with its own message:
// 1e39 is a finite double but lies above the float limit of about 3.4e38, and converting it would
// be undefined.
float parseFloat(const std::string& text) {
    const double value = parseNumber(text, "VALUE");
    if (std::fabs(value) > std::numeric_limits<float>::max())
        throw CommandError("VALUE is out of the float range: '" + text + "'");
    return static_cast<float>(value);
}

constexpr const char* kClockRange = "the device clock holds dates from 1970-01-01 00:00:00 to 2199-12-31 23:59:59";

// The whole text must be consumed: for 12x, from_chars stops at the x, so end falls short and the
// text is refused. A number outside the int range comes back as an error, and a leading space or
// plus sign is refused too.
int parseInt(const std::string& text, const char* what) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        throw CommandError(std::string("not an integer for ") + what + ": '" + text + "'");
    return value;
}

// The most game time one `advance` runs; longer waits are what `clock advance` is for.
constexpr double kMaxAdvanceSeconds = 3600;
// How long `network` may wait, in real seconds, for the answers in flight.
constexpr double kDefaultNetworkSeconds = 10;
constexpr double kMaxNetworkSeconds = 60;

void expectArgs(const HeadlessDriver::Args& args, size_t min, size_t max, const char* usage) {
    if (args.size() < min || args.size() > max) throw CommandError(std::string("usage: ") + usage);
}

const char* typeName(engine::PrefType type) {
    switch (type) {
        case engine::PrefType::Int: return "int";
        case engine::PrefType::Float: return "float";
        case engine::PrefType::String: return "string";
        case engine::PrefType::None: break;
    }
    return "none";
}

}  // namespace

// A zero, negative or NaN frame length fails the > 0 test and becomes 1/60. The loop in advance
// relies on this, since frames of no length would never bring it to its end.
HeadlessDriver::HeadlessDriver(engine::Engine& engine, double frameSeconds)
    : _engine(engine), _frameSeconds(frameSeconds > 0 ? frameSeconds : 1.0 / 60.0) {
    addBuiltins();
}

// Assignment replaces an earlier handler of the same name. To extend a command, fetch the old
// handler with command() first, then register one that calls it.
void HeadlessDriver::addCommand(std::string name, Handler handler) { _commands[std::move(name)] = std::move(handler); }

// Returns a copy, so the caller's handler keeps working after the name is registered again.
HeadlessDriver::Handler HeadlessDriver::command(std::string_view name) const {
    auto it = _commands.find(name);
    return it == _commands.end() ? Handler{} : it->second;
}

// Counts game time, which the time scale stretches. At scale 1 with 1/60 frames, 0.05 seconds
// takes three frames; the 1e-9 absorbs rounding so that a sum just short of 0.05 does not cost a
// fourth. A request for 0 seconds runs no frame.
void HeadlessDriver::advance(double seconds, const std::function<void()>& afterFrame) {
    const double scaledStart = _engine.time().time;
    const double unscaledStart = _engine.time().unscaledTime;
    // Game time stands still while the time scale is 0 and crawls while it is tiny: the real length of the
    // wait bounds it then, and an hour of frames bounds it always.
    while (_engine.time().time - scaledStart + 1e-9 < seconds) {
        const double real = _engine.time().unscaledTime - unscaledStart + 1e-9;
        // For a 10 second wait, time scale 0 stops after 10 unscaled seconds, and 0.5 runs for 20.
        // At 0.001 the wait would need 10000, so the cap ends it at 3600 with about 3.6 game
        // seconds passed.
        if ((_engine.time().timeScale <= 0 && real >= seconds) || real >= kMaxAdvanceSeconds) break;
        _engine.tick(_frameSeconds);
        if (afterFrame) afterFrame();
    }
}

// Runs at least one frame before judging, so work that this frame starts is seen. Any activity
// restarts the quiet spell, so true means that every check over the last 50 ms found nothing
// pending.
bool HeadlessDriver::waitForNetwork(double realSeconds) {
    // Answers arrive in real time while the frames run on simulated time, so frames are paced here until
    // nothing has been in flight or queued for the main thread for a short quiet spell (a worker thread that
    // handles an answer, such as the configuration copy's writer, posts its result a moment later).
    constexpr auto kQuiet = std::chrono::milliseconds(50);
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(realSeconds);
    auto quietSince = start;
    for (;;) {
        _engine.tick(_frameSeconds);
        const auto now = std::chrono::steady_clock::now();
        // A request waiting for its marker to reach the disk is about to leave.
        if (!_engine.web().idle() || !_engine.mainThread().empty() || _engine.prefs().durableWaits() > 0)
            quietSince = now;
        else if (now - quietSince >= kQuiet) return true;
        // Checked after the quiet test, so a spell completed right at the deadline still counts as
        // quiet. A limit shorter than 50 ms gives false even when idle, unless a frame itself
        // takes that long.
        if (now >= deadline) return false;
        // The pause keeps the loop from spinning a processor core while answers are on their way.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// `tap`, `hover` and `scroll` ask for an active object because they act at its place on screen;
// `find` and `tree` do not, so hidden objects can still be inspected. The reference belongs to the
// engine and should not be kept across frames.
engine::SceneObject& HeadlessDriver::resolve(const std::string& path, bool mustBeActive) {
    engine::SceneObject* object = _engine.find(path);
    if (!object) throw CommandError("no object at '" + path + "'");
    if (mustBeActive && !object->activeInHierarchy()) throw CommandError("object '" + path + "' is inactive");
    return *object;
}

// The tap goes to a point, not to the object, so something lying over it may take the hit. Here ok
// only means that something was hit; compare the hit name with the target to know what was.
json HeadlessDriver::tapAt(const engine::SceneObject& object) {
    const engine::TapResult result = _engine.tapWorld(object.worldCenter());
    if (!result.hit) return {{"ok", false}, {"hit", nullptr}};
    return {{"ok", true}, {"hit", result.hit->name()}};
}

// Each level spends one depth: with depth 1 the children are full nodes and the grandchildren only
// names, and with depth 0 the children are already names. The text, interactable and value keys
// appear only when the object has the matching component.
json HeadlessDriver::describe(const engine::SceneObject& object, int depth) {
    json node{{"name", object.name()},
              {"active", object.activeSelf()},
              {"activeInHierarchy", object.activeInHierarchy()}};
    if (const auto* text = object.component<engine::Text>()) node["text"] = text->plainText();
    if (const auto* button = object.component<engine::Button>()) node["interactable"] = button->interactable();
    if (const auto* slider = object.component<engine::Slider>()) node["value"] = slider->value();
    json children = json::array();
    for (const auto& child : object.children()) {
        // Objects marked destroyed can still be in the child list, and showing them would make a
        // script see something already gone.
        if (child->isDestroyed()) continue;
        if (depth > 0) children.push_back(describe(*child, depth - 1));
        else children.push_back(child->name());
    }
    node["children"] = std::move(children);
    return node;
}

// The handlers capture this, so the driver has to stay at the same address for as long as they can
// be called.
void HeadlessDriver::addBuiltins() {
    addCommand("advance", [this](const Args& args) {
        expectArgs(args, 1, 1, "advance SECONDS");
        const double seconds = parseNumber(args[0], "SECONDS");
        if (seconds < 0 || seconds > kMaxAdvanceSeconds)
            throw CommandError("SECONDS must be from 0 to 3600 (use clock advance for longer waits)");
        advance(seconds);
        return json{{"time", _engine.time().time}, {"frame", _engine.time().frameCount}};
    });
    addCommand("tap", [this](const Args& args) {
        expectArgs(args, 1, 1, "tap PATH");
        return tapAt(resolve(args[0], true));
    });
    addCommand("find", [this](const Args& args) {
        expectArgs(args, 1, 1, "find PATH");
        return describe(resolve(args[0], false), 0);
    });
    addCommand("tree", [this](const Args& args) {
        expectArgs(args, 0, 2, "tree [PATH] [DEPTH]");
        // DEPTH is only read as the second word, so `tree 3` looks for an object at path 3 and
        // uses the default depth.
        int depth = 64;
        if (args.size() == 2) depth = parseInt(args[1], "DEPTH");
        if (args.empty()) {
            json roots = json::array();
            for (auto* root : _engine.roots()) roots.push_back(describe(*root, depth));
            return json{{"roots", roots}};
        }
        return describe(resolve(args[0], false), depth);
    });
    addCommand("pref", [this](const Args& args) { return prefCommand(args); });
    addCommand("scene", [this](const Args& args) {
        expectArgs(args, 0, 0, "scene");
        return json{{"index", _engine.currentSceneIndex()}, {"name", _engine.currentSceneName()}};
    });
    addCommand("load", [this](const Args& args) {
        expectArgs(args, 1, 1, "load INDEX");
        const int index = parseInt(args[0], "INDEX");
        // An unknown index is refused before loadScene, so a bad request leaves the current scene
        // alone.
        if (!_engine.scenes().find(index)) throw CommandError("no scene at build index " + args[0]);
        // This only asks for the scene; a later frame loads it, so run a frame before relying on
        // `scene` or `find`.
        _engine.loadScene(index);
        return json{{"ok", true}, {"requested", index}};
    });
    addCommand("clock", [this](const Args& args) { return clockCommand(args); });
    addCommand("network", [this](const Args& args) {
        expectArgs(args, 0, 1, "network [SECONDS]");
        double seconds = kDefaultNetworkSeconds;
        if (!args.empty()) seconds = parseNumber(args[0], "SECONDS");
        if (!(seconds > 0 && seconds <= kMaxNetworkSeconds)) throw CommandError("SECONDS must be above 0 and at most 60");
        return json{{"idle", waitForNetwork(seconds)}, {"time", _engine.time().time}, {"frame", _engine.time().frameCount}};
    });
    addCommand("flush", [this](const Args& args) {
        expectArgs(args, 0, 0, "flush");
        return savedAnswer(_engine.prefs().flush());
    });
    addCommand("quit", [this](const Args& args) {
        expectArgs(args, 0, 0, "quit");
        // finish sets _finished, so run still writes this answer and then leaves its loop.
        return savedAnswer(finish());
    });
}

// All three verbs end in the same read-back, so the answer shows what the store now holds. After a
// delete that is type none with a null value, the same as for a key that was never set.
json HeadlessDriver::prefCommand(const Args& args) {
    if (args.empty()) throw CommandError("usage: pref get KEY | pref set TYPE KEY VALUE | pref delete KEY");
    engine::PreferenceStore& prefs = _engine.prefs();
    const std::string& verb = args[0];
    if (verb == "set") {
        expectArgs(args, 4, 4, "pref set TYPE KEY VALUE");
        const std::string &type = args[1], &key = args[2], &value = args[3];
        if (type == "int") prefs.setInt(key, parseInt(value, "VALUE"));
        else if (type == "float") prefs.setFloat(key, parseFloat(value));
        else if (type == "string") prefs.setString(key, value);
        else throw CommandError("TYPE must be int, float or string");
    } else if (verb == "delete") {
        expectArgs(args, 2, 2, "pref delete KEY");
        // Whatever is neither set nor delete must be exactly `get KEY`, which needs no work here
        // because the read-back below does it.
        prefs.deleteKey(args[1]);
    } else if (verb != "get" || args.size() != 2) {
        throw CommandError("usage: pref get KEY | pref set TYPE KEY VALUE | pref delete KEY");
    }
    // In `pref set int coins 5` the type comes before the key, so the key is args[2]; for get and
    // delete it is args[1].
    const std::string& key = verb == "set" ? args[2] : args[1];
    const engine::PrefType type = prefs.typeOf(key);
    json answer{{"key", key}, {"type", typeName(type)}, {"value", nullptr}};
    if (type == engine::PrefType::Int) answer["value"] = prefs.getInt(key);
    else if (type == engine::PrefType::Float) answer["value"] = prefs.getFloat(key);
    else if (type == engine::PrefType::String) answer["value"] = prefs.getString(key);
    return answer;
}

json HeadlessDriver::clockCommand(const Args& args) {
    engine::SimulatedDeviceClock* simulated = _engine.simulatedClock();
    // A bare `clock` works on a real device clock too; only the forms with arguments need the
    // simulated one.
    if (!args.empty() && !simulated) throw CommandError("the device clock is not simulated");
    if (args.size() == 2 && args[0] == "set") {
        auto time = engine::parseDateTime(args[1]);
        if (!time) throw CommandError("expected \"yyyy-MM-dd HH:mm:ss\", got '" + args[1] + "'");
        if (!simulated->set(*time)) throw CommandError(kClockRange);
    } else if (args.size() == 2 && args[0] == "advance") {
        if (!simulated->advance(parseNumber(args[1], "SECONDS")))
            throw CommandError(std::string(kClockRange) + ": the jump would leave it");
    } else if (!args.empty()) {
        throw CommandError("usage: clock | clock set \"yyyy-MM-dd HH:mm:ss\" | clock advance SECONDS");
    }
    return json{{"now", engine::formatDateTime(_engine.deviceClock().now())}};
}

// Failures become answers, so one bad command does not end the session. splitCommand gives no
// value for an unclosed quote, which is kept apart from a line with no words.
json HeadlessDriver::execute(std::string_view line) {
    const auto words = splitCommand(line);
    if (!words) return json{{"error", "unclosed quote"}};
    if (words->empty()) return json{{"error", "empty command"}};
    auto it = _commands.find((*words)[0]);
    if (it == _commands.end()) return json{{"error", "unknown command '" + (*words)[0] + "'"}};
    try {
        return it->second(Args(words->begin() + 1, words->end()));
    } catch (const CommandError& e) {
        // CommandError derives from std::exception, so this handler must stay first; otherwise
        // usage messages would gain the command failed prefix.
        return json{{"error", e.what()}};
    } catch (const std::exception& e) {
        return json{{"error", std::string("command failed: ") + e.what()}};
    }
}

bool HeadlessDriver::finish() {
    _finished = true;
    _saved = _engine.quit();
    return _saved;
}

json HeadlessDriver::savedAnswer(bool saved) {
    if (saved) return json{{"ok", true}};
    return json{{"ok", false}, {"error", "progress could not be saved: " + _engine.prefs().problem()}};
}

int HeadlessDriver::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!_finished && std::getline(in, line)) {
        // Blank lines get no answer, so a script that pairs answers with commands must not count
        // them.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // The replace handler swaps invalid UTF-8, which would otherwise make dump throw outside
        // execute's try block. Flushing each line lets a script on a pipe read the answer before
        // it sends the next command.
        out << execute(line).dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
        // The game's own exit button ends the session as "quit" does.
        if (_engine.quitRequested()) break;
    }
    // The `quit` command has already finished by now; the end of input and the game's exit button
    // have not, and this check keeps the engine from being quit twice.
    if (!_finished) finish();
    return _saved ? 0 : kExitNotSaved;
}

}  // namespace app
