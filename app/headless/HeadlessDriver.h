// The headless protocol: one command per line in, one line of JSON out; what QA scripts and tests speak.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

// Thrown by a command handler; answered as {"error": message}.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessDriver {
public:
    using Args = std::vector<std::string>;
    using Handler = std::function<nlohmann::json(const Args& args)>;

    HeadlessDriver(engine::Engine& engine, double frameSeconds);

    // Later layers add their own commands (the board, ads, network).
    void addCommand(std::string name, Handler handler);
    // The handler registered under `name` (empty when none), so a later layer can extend a command.
    Handler command(std::string_view name) const;
    nlohmann::json execute(std::string_view line);
    // Reads commands until "quit" or the end of input; the end of input quits too. Returns the exit code.
    int run(std::istream& in, std::ostream& out);

    // Whole frames until at least `seconds` of game time have passed; `afterFrame`, when set, runs after each.
    void advance(double seconds, const std::function<void()>& afterFrame = {});
    bool finished() const { return _finished; }
    engine::Engine& engine() { return _engine; }
    double frameSeconds() const { return _frameSeconds; }

    // The JSON description of one object, as `find` answers it; depth < 0 lists children by name only.
    static nlohmann::json describe(const engine::SceneObject& object, int depth);
    // Resolves a path or throws CommandError naming it.
    engine::SceneObject& resolve(const std::string& path, bool mustBeActive);
    // The answer to a tap at an object's on-screen centre: {"ok", "hit"}.
    nlohmann::json tapAt(const engine::SceneObject& object);

private:
    void addBuiltins();
    // Runs frames until no web request has been in flight and no work queued for the main thread for 50 ms,
    // or until `realSeconds` have passed; true when quiet.
    bool waitForNetwork(double realSeconds);
    nlohmann::json prefCommand(const Args& args);
    nlohmann::json clockCommand(const Args& args);
    bool finish();  // quits the engine; false when the preferences could not all be saved
    nlohmann::json savedAnswer(bool saved);

    engine::Engine& _engine;
    double _frameSeconds;
    bool _finished = false;
    bool _saved = true;
    std::map<std::string, Handler, std::less<>> _commands;
};

}  // namespace app
