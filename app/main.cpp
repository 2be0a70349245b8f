// brixel: the desktop game, or with --headless the scripted game on simulated clocks.
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "ads/AdPlatform.h"
#include "app/GameSettings.h"
#include "app/GameSetup.h"
#include "app/headless/GameCommands.h"
#include "app/headless/HeadlessDriver.h"
#include "app/headless/HeadlessSession.h"
#include "app/settings/CommandLine.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsPaths.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/runtime/Engine.h"
#ifdef BRIXEL_HAS_DESKTOP
#include "app/desktop/DesktopFrontEnd.h"
#include "platform/device/DesktopDevice.h"
#else
#include "app/DesktopHandOver.h"
#endif

namespace {

#ifdef BRIXEL_HAS_DESKTOP
// Reads the command line, loads the layered settings and then runs either a headless session on
// stdin and stdout or the desktop game. Print-only options are answered before the settings are
// loaded, and malformed numbers are refused before an engine is built. The desktop path builds the
// engine, prepares the game, loads the first scene, runs the optional script and then hands the
// engine to the front end. Input rejected here ends the run with exit code 2.
const engine::Logger& log() {
    static const engine::Logger logger{"brixel"};
    return logger;
}
#endif

// The fourth field binds an option to a setting: --reward-host X lands in the parsed overrides as
// reward_host and so beats the file and the environment. Options with an empty fourth field are
// read by name in main.
app::CommandLine commandLine() {
    return app::CommandLine({
        {"--version", "", "print the version and exit", ""},
        {"--headless", "", "no window: read protocol commands on stdin, answer JSON on stdout", ""},
        {"--scene", "NAME|INDEX", "first scene (default: the main menu; 'demo' is the engine demo)", ""},
        {"--prefs", "FILE", "preference database (headless default: a fresh temporary one)", ""},
        {"--seed", "N", "seed of the random source", ""},
        {"--dt", "SECONDS", "headless frame length, 0.001 to 1 (default 1/60)", ""},
        {"--screenshot", "FILE", "desktop: save the window as PNG after --frames frames, then quit", ""},
        {"--frames", "N", "frames before the screenshot, from 1 (default 30)", ""},
        {"--trace-startup", "", "print how long each start-up step took, up to the first frame or answer", ""},
        {"--run", "FILE", "desktop: protocol commands (docs/HEADLESS.md), one a line, run before the first frame", ""},
        {"--reward-host", "URL", "reward server host", "reward_host"},
        {"--reward-key", "KEY", "reward server key (prefer BRIXEL_REWARD_KEY: other users can read a command line)",
         "reward_key"},
    });
}

// Accepts a text only when from_chars consumes all of it: 12 parses, while 12x, an empty text and
// an out-of-range number give nullopt. An absent option gives nullopt too, so callers ask has() to
// tell absent from malformed.
template <class Number>
std::optional<Number> parseNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    Number value{};
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end != text->data() + text->size()) return std::nullopt;
    return value;
}

#ifdef BRIXEL_HAS_DESKTOP
// Sets a screen up before the window shows it (the screenshot script opens panels this way).
bool runScript(engine::Engine& engine, const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "brixel: cannot read %s\n", file.c_str());
        return false;
    }
    app::HeadlessDriver driver(engine, 1.0 / 60.0);
    app::addGameCommands(driver);
    driver.advance(2.0 / 60.0);  // the scene loads and its components start
    std::string line;
    while (std::getline(in, line)) {
        // The # must be the first character: an indented one goes to the driver as a command.
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#') continue;
        const auto answer = driver.execute(line);
        // A failed command is logged and the script goes on; only an unreadable file makes the
        // function return false.
        if (answer.contains("error")) log().line("--run: ", line, ": ", answer["error"].get<std::string>());
    }
    return true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    engine::Log::writeOutOnFatalErrors();
    // A file-size limit then fails a write with EFBIG, which the save path treats as a full disk, instead of
    // killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    const app::CommandLine cli = commandLine();
    const app::ParsedCommandLine parsed = cli.parse(argc, argv);
    if (parsed.has("--trace-startup")) engine::StartupTrace::enable();
    // Prints the whole list before giving up, so one run shows every option that could not be
    // read.
    for (const auto& error : parsed.errors) std::fprintf(stderr, "brixel: %s\n", error.c_str());
    if (!parsed.errors.empty()) return 2;

    const auto definitions = app::allSettings();
    app::SettingsPaths paths = app::SettingsPaths::fromEnvironment(app::processEnvironment());
    // Replaced before --paths prints it and before the settings are loaded, so both use the chosen
    // file.
    if (auto file = parsed.value("--settings")) paths.settingsFile = *file;
    // Each print-only option returns at once, so --help wins over --version and --version over
    // --paths. The help needs only the definitions, not the loaded settings.
    if (parsed.has("--help")) {
        std::cout << cli.helpText("brixel", definitions);
        return 0;
    }
    if (parsed.has("--version")) {
        std::cout << "brixel " << BRIXEL_VERSION << '\n';
        return 0;
    }
    if (parsed.has("--paths")) {
        std::cout << paths.describe();
        return 0;
    }
#ifndef BRIXEL_HAS_DESKTOP
    // A build without the desktop front end runs only --headless itself and passes other runs on
    // with the full argv.
    if (!parsed.has("--headless")) return app::handOverToDesktop(argv);
#endif
    const app::Settings settings =
        app::Settings::load(definitions, paths.settingsFile, app::processEnvironment(), parsed.overrides);
    engine::StartupTrace::mark("settings");
    const bool headless = parsed.has("--headless");

    const auto seed = parseNumber<std::uint64_t>(parsed.value("--seed"));
    // No --seed leaves seed empty and passes; --seed abc and --seed -1 stop here, because an
    // unsigned from_chars takes no minus sign.
    if (parsed.has("--seed") && !seed) {
        std::fprintf(stderr, "brixel: --seed takes a whole number\n");
        return 2;
    }
    const auto frameSeconds = parseNumber<double>(parsed.value("--dt"));
    // The range test is negated as a whole so that nan, which from_chars accepts for a double,
    // fails the comparisons and is refused, just as 0 and 2 are.
    if (parsed.has("--dt") && !(frameSeconds && *frameSeconds >= 0.001 && *frameSeconds <= 1)) {
        std::fprintf(stderr, "brixel: --dt takes a number of seconds from 0.001 to 1\n");
        return 2;
    }
    const auto screenshotFrames = parseNumber<int>(parsed.value("--frames"));
    // Checked ahead of the headless branch, so --frames 0 is refused there too, although a
    // headless run does not use the number.
    if (parsed.has("--frames") && !(screenshotFrames && *screenshotFrames >= 1)) {
        std::fprintf(stderr, "brixel: --frames takes a whole number from 1\n");
        return 2;
    }

    if (headless) {
        app::HeadlessSession::Options options;
        options.prefsFile = parsed.value("--prefs").value_or("");
        options.seed = seed;
        options.frameSeconds = frameSeconds.value_or(1.0 / 60.0);
        options.scene = parsed.value("--scene").value_or("0");
        // Only a pointer is handed over, so settings must stay alive until run() returns.
        options.settings = &settings;
        return app::HeadlessSession::run(options, std::cin, std::cout);
    }

#ifdef BRIXEL_HAS_DESKTOP
    std::error_code ignored;
    // The log file and the default preference database live in this folder, so it is created
    // before either is used. A failure lands in the error code instead of throwing, and start-up
    // goes on.
    std::filesystem::create_directories(paths.saveFolder, ignored);
    engine::Log::mirrorToFile(paths.logFile());
    engine::EngineOptions engineOptions;
    // --prefs moves only the preference database; the log stays in the save folder.
    engineOptions.prefsFile = parsed.value("--prefs").value_or(paths.prefsFile().string());
    engineOptions.prefsKeptTogether = app::prefsKeptTogether();
    engineOptions.seed = seed;
    engineOptions.resourcesDir = settings.string("resources_dir");
    engine::Engine engine(engineOptions);
    engine::StartupTrace::mark("engine and preferences");
    try {
        app::prepareGame(engine, settings, app::FrontEnd::Desktop);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brixel: %s\n", e.what());
        return 2;
    }
    engine::StartupTrace::mark("game set-up");
    // The name is resolved first, so an unknown scene ends the run without reaching loadScene.
    const auto start = app::sceneIndex(engine, parsed.value("--scene").value_or("0"));
    if (!start) {
        std::fprintf(stderr, "brixel: no such scene '%s'\n", parsed.value("--scene").value_or("0").c_str());
        return 2;
    }
    engine.loadScene(*start);
    if (auto script = parsed.value("--run")) {
        if (!runScript(engine, *script)) return 2;
    }
    // The settings fill the options first; the screenshot values from the command line are then
    // put over them.
    app::DesktopOptions desktop = app::DesktopOptions::fromSettings(settings);
    if (auto file = parsed.value("--screenshot")) desktop.screenshotFile = *file;
    if (screenshotFrames) desktop.screenshotFrames = *screenshotFrames;
    // get() leaves ownership with the ad platform, and dynamic_cast gives null when its device is
    // of another type.
    desktop.device = dynamic_cast<platform::DesktopDevice*>(Voltrel::Ad::AdPlatform::of(engine).device.get());
    log().line("saves in ", paths.saveFolder.string());
    return app::runDesktop(engine, desktop);
#endif
}
