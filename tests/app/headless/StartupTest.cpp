// Start-up refuses to run without its level file, naming the path it looked for.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameSettings.h"
#include "app/headless/HeadlessSession.h"
#include "app/settings/Settings.h"

TEST(Startup, MissingLevelFileIsAClearErrorNamingThePath) {
    const auto empty = std::filesystem::temp_directory_path() / ("brixel-no-resources-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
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
