// Settings layering, malformed files and the XDG folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "app/settings/Settings.h"
#include "app/settings/SettingsPaths.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Settings are loaded from defaults, a file, environment variables and command-line overrides, and
// read back as typed values. fakeEnvironment replaces the process environment with a fixed map,
// which the returned function owns, so results do not depend on the machine. The fixture writes
// the settings file in a folder of its own, and a log capture shows which problems are reported
// and that secret values stay out of the messages. The last tests cover folder paths and variable
// names, which need no file.
app::Environment fakeEnvironment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
        auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id in the folder name keeps test processes running side by side apart, and the
// folder is created and removed around each test.
class SettingsTest : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() / ("brixel-settings-" + std::to_string(::getpid()));
    // Members are initialised in the order they are declared, so folder must stay above file.
    fs::path file = folder / "settings.json";
    std::vector<app::SettingDefinition> definitions{
        {"window_width", "540", "", false}, {"reward_host", "default.host", "", false},
        {"reward_key", "built-in", "", true}, {"volume", "1", "", false}};

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }
    // Opening the stream replaces the old content, and the temporary closes at the end of the
    // statement, so the text is on disk before a load follows.
    void writeSettings(const std::string& text) { std::ofstream(file) << text; }
};

TEST_F(SettingsTest, LaterLayersWinKeyByKey) {
    // volume is set in all four layers: 1 by default, 0.5 in the file, 0.25 in the environment and
    // 0 on the command line, which wins. extra has no definition, yet BRIXEL_EXTRA still turns the
    // file's true into false.
    writeSettings(R"({"reward_host": "file.host", "reward_key": "file-key", "volume": 0.5, "extra": true})");
    const auto settings = app::Settings::load(
        definitions, file,
        fakeEnvironment({{"BRIXEL_REWARD_KEY", "env-key"}, {"BRIXEL_VOLUME", "0.25"}, {"BRIXEL_EXTRA", "false"}}),
        {{"volume", "0"}});

    EXPECT_EQ(settings.integer("window_width", 0), 540);                    // default
    EXPECT_EQ(settings.string("reward_host"), "file.host");                 // file
    EXPECT_EQ(settings.string("reward_key"), "env-key");                    // environment
    EXPECT_DOUBLE_EQ(settings.number("volume", 1), 0.0);                    // command line
    // The fallback is true, so a false result can come only from the stored value.
    EXPECT_FALSE(settings.flag("extra", true));                             // a key only the file knows
}

TEST_F(SettingsTest, MissingFileGivesDefaultsQuietly) {
    // The capture must exist before the load, or a message logged during it would be missed.
    testsupport::LogCapture log;
    const auto settings = app::Settings::load(definitions, folder / "none.json", fakeEnvironment({}), {});
    EXPECT_EQ(settings.string("reward_host"), "default.host");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, MalformedFileIsLoggedSkippedAndLeftAsItIs) {
    // The cases include an object cut short, valid JSON that is an array instead of an object, and
    // bytes that are not valid UTF-8.
    for (const std::string text : {R"({"reward_host": "file.host",)", R"(["reward_host"])", "", "\xff\xfe"}) {
        writeSettings(text);
        testsupport::LogCapture log;
        const auto settings = app::Settings::load(definitions, file, fakeEnvironment({}), {});
        EXPECT_EQ(settings.string("reward_host"), "default.host") << text;
        EXPECT_TRUE(log.contains(file.string())) << text;
        // Loading must not repair or rewrite the file, so that the user can still mend it by hand.
        EXPECT_EQ(readAll(file), text);
    }
}

TEST_F(SettingsTest, NonScalarValuesAreSkippedOneByOne) {
    // One unusable value does not cost the rest of the file: reward_host falls back to its default
    // while volume is still read as 0.75.
    writeSettings(R"({"reward_host": {"name": "x"}, "volume": 0.75})");
    testsupport::LogCapture log;
    const auto settings = app::Settings::load(definitions, file, fakeEnvironment({}), {});
    EXPECT_EQ(settings.string("reward_host"), "default.host");
    EXPECT_DOUBLE_EQ(settings.number("volume", 1), 0.75);
    EXPECT_TRUE(log.contains("\"reward_host\""));
}

TEST_F(SettingsTest, BadTypedValuesFallBackWithoutLoggingTheValue) {
    app::Settings settings({{"window_width", "wide"}, {"volume", "loud"}, {"muted", "maybe"}, {"reward_key", "s3cret"}});
    testsupport::LogCapture log;
    EXPECT_EQ(settings.integer("window_width", 540), 540);
    EXPECT_DOUBLE_EQ(settings.number("volume", 1), 1.0);
    EXPECT_TRUE(settings.flag("muted", true));
    EXPECT_EQ(settings.integer("reward_key", 7), 7);
    // One line for each of the four values that could not be read as the type asked for. The
    // absent key is read after this count, so it is not covered by it.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_FALSE(log.contains("s3cret"));
    EXPECT_EQ(settings.integer("absent", 3), 3);
}

TEST(SettingsPathsTest, XdgFoldersWinOverHomeWhenAbsolute) {
    const auto xdg = app::SettingsPaths::fromEnvironment(
        fakeEnvironment({{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data"}}));
    EXPECT_EQ(xdg.settingsFile, fs::path("/cfg/brixel/settings.json"));
    EXPECT_EQ(xdg.prefsFile(), fs::path("/data/brixel/prefs.db"));
    EXPECT_EQ(xdg.logFile(), fs::path("/data/brixel/brixel.log"));

    const auto home = app::SettingsPaths::fromEnvironment(
        fakeEnvironment({{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "relative/cfg"}}));
    EXPECT_EQ(home.settingsFile, fs::path("/home/ann/.config/brixel/settings.json"));
    EXPECT_EQ(home.saveFolder, fs::path("/home/ann/.local/share/brixel"));
    EXPECT_NE(home.describe().find("/home/ann/.local/share/brixel/prefs.db"), std::string::npos);
}

TEST(SettingsNamesTest, EnvironmentNamesAreUpperCaseWithUnderscores) {
    EXPECT_EQ(app::Settings::environmentName("reward_host"), "BRIXEL_REWARD_HOST");
    // Dots and hyphens both become underscores, so keys that differ only in these characters share
    // one variable.
    EXPECT_EQ(app::Settings::environmentName("price.service-host"), "BRIXEL_PRICE_SERVICE_HOST");
}

}  // namespace
