// Start-up refuses to run without its level file, or with a resource file far too large, naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameSettings.h"
#include "app/headless/HeadlessSession.h"
#include "app/settings/Settings.h"

// Both tests point resources_dir at a temporary folder through the last argument of
// Settings::load, build a session from those settings and expect a runtime_error whose text names
// the level file. A session that starts after all is recorded with ADD_FAILURE, which does not
// leave the test, so the folder is still removed at the end.
TEST(Startup, MissingLevelFileIsAClearErrorNamingThePath) {
    const auto empty = std::filesystem::temp_directory_path() / ("brixel-no-resources-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    // With no settings file and a lookup that finds no variable, the defaults and the override are
    // the only sources, whatever the machine has configured.
    const app::Settings settings = app::Settings::load(
        app::allSettings(), {}, [](const std::string&) { return std::nullopt; }, {{"resources_dir", empty.string()}});
    app::HeadlessSession::Options options;
    options.settings = &settings;
    try {
        app::HeadlessSession session(options);
        ADD_FAILURE() << "started without a level file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((empty / "BrixelJson/puzzle.json").string()), std::string::npos)
            << e.what();
    }
    std::filesystem::remove_all(empty);
}

TEST(Startup, ResourceFileFarAboveItsExpectedSizeIsRefusedNamingIt) {
    const auto copy = std::filesystem::temp_directory_path() / ("brixel-big-resources-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would make the copy fail, because copy
    // reports an error for files that already exist.
    std::filesystem::remove_all(copy);
    std::filesystem::copy(std::filesystem::path(BRIXEL_SOURCE_DIR) / "resources", copy,
                          std::filesystem::copy_options::recursive);
    const auto levels = copy / "BrixelJson/puzzle.json";
    // Still valid JSON, only padded far beyond any real level file.
    std::ofstream(levels, std::ios::app) << std::string(3u << 20, ' ');
    const app::Settings settings = app::Settings::load(
        app::allSettings(), {}, [](const std::string&) { return std::nullopt; }, {{"resources_dir", copy.string()}});
    app::HeadlessSession::Options options;
    options.settings = &settings;
    try {
        app::HeadlessSession session(options);
        ADD_FAILURE() << "started with an oversized level file";
    } catch (const std::runtime_error& e) {
        // Both the path and the reason are checked, so an error about the same file for another
        // cause does not pass.
        EXPECT_NE(std::string(e.what()).find(levels.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(copy);
}
