// One headless run: a fresh engine on simulated clocks with every scene and protocol command registered.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/headless/HeadlessDriver.h"
#include "engine/runtime/Engine.h"

namespace app {

class Settings;

class HeadlessSession {
public:
    struct Options {
        std::filesystem::path prefsFile;        // empty: a fresh temporary database, removed afterwards
        std::optional<std::uint64_t> seed;
        double frameSeconds = 1.0 / 60.0;
        std::string scene = "0";                // name or build index
        std::optional<engine::LocalTime> clockStart;  // none: the real local time at start
        const Settings* settings = nullptr;     // none: defaults
    };

    // Loads the first scene and runs two frames, so the first command finds it started. Throws on an unknown scene.
    explicit HeadlessSession(Options options);
    ~HeadlessSession();

    HeadlessDriver& driver() { return *_driver; }
    engine::Engine& engine() { return *_engine; }

    // What `brixel --headless` does: a session answering commands until quit or end of input.
    static int run(Options options, std::istream& in, std::ostream& out);

private:
    // Removed with the session, even when start-up fails half-way.
    struct ScratchFolder {
        std::filesystem::path path;
        ~ScratchFolder();
    };

    ScratchFolder _scratch;  // declared first: it outlives the engine whose preferences live in it
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<HeadlessDriver> _driver;
};

}  // namespace app
