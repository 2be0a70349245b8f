// Headless start-up shared by the executable and the in-process end-to-end tests.
#include "app/headless/HeadlessSession.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "app/GameSettings.h"
#include "app/GameSetup.h"
#include "app/headless/GameCommands.h"
#include "app/settings/Settings.h"
#include "engine/core/StartupTrace.h"

namespace app {
namespace {

// Starts a complete headless game: it picks a preference file, builds the engine, prepares the
// game, asks for the first scene, adds the commands and runs two frames. The static run wraps this
// and hands the streams to the driver, turning an exception into a message and an exit code.
// Without a given preference file, the data lives in a scratch folder owned by the session.
std::filesystem::path makeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brixel-headless-XXXXXX").string();
    // mkdtemp overwrites the six X characters in this buffer, so pattern then holds the real
    // folder's path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

}  // namespace

HeadlessSession::HeadlessSession(Options options) {
    // Kept as a named local because settings may refer to it for the rest of the constructor.
    const Settings defaults = Settings::load(allSettings(), {}, [](const std::string&) { return std::nullopt; }, {});
    const Settings& settings = options.settings ? *options.settings : defaults;
    engine::EngineOptions engineOptions;
    if (options.prefsFile.empty()) {
        _scratch.path = makeScratchFolder();
        engineOptions.prefsFile = _scratch.path / "prefs.db";
    } else {
        engineOptions.prefsFile = options.prefsFile;
    }
    engineOptions.prefsKeptTogether = prefsKeptTogether();
    engineOptions.seed = options.seed;
    engineOptions.simulatedClockStart = options.clockStart.value_or(engine::SystemDeviceClock().now());
    engineOptions.resourcesDir = settings.string("resources_dir");
    _engine = std::make_unique<engine::Engine>(engineOptions);
    engine::StartupTrace::mark("engine and preferences");
    prepareGame(*_engine, settings);
    engine::StartupTrace::mark("game set-up");
    const auto scene = sceneIndex(*_engine, options.scene);
    if (!scene) throw std::invalid_argument("no such scene '" + options.scene + "'");
    _engine->loadScene(*scene);
    _driver = std::make_unique<HeadlessDriver>(*_engine, options.frameSeconds);
    addGameCommands(*_driver);
    // The first frame loads the scene, the second starts its components.
    _engine->tick(_driver->frameSeconds());
    _engine->tick(_driver->frameSeconds());
    engine::StartupTrace::mark("first scene loaded and started");
    engine::StartupTrace::report();
}

HeadlessSession::~HeadlessSession() = default;

HeadlessSession::ScratchFolder::~ScratchFolder() {
    // The path is empty when the caller named a preference file, so that file is left in place.
    if (path.empty()) return;
    // The error_code form reports failure without throwing a filesystem error, which must not
    // escape a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

int HeadlessSession::run(Options options, std::istream& in, std::ostream& out) {
    try {
        HeadlessSession session(std::move(options));
        return session.driver().run(in, out);
    } catch (const std::exception& e) {
        std::cerr << "brixel: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace app
