// Command-line parsing into setting overrides and named options, and the help text.
#include <gtest/gtest.h>

#include <vector>

#include "app/settings/CommandLine.h"

namespace {

// Argument lists go through a small parser, and the named options, setting overrides and error
// lines it returns are checked. commandLine defines the options and parse supplies the argument
// list. An option whose last field names a setting feeds the overrides: --width=800 ends up as
// window_width with the value 800. The help text comes from the same option table, joined with a
// list of settings.
app::CommandLine commandLine() {
    return app::CommandLine({{"--seed", "N", "random seed", ""},
                             {"--headless", "", "run without a window", ""},
                             {"--width", "PIXELS", "window width", "window_width"}});
}

// The program name goes in front because the real arguments of a command line start at index 1.
app::ParsedCommandLine parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "brixel");
    return commandLine().parse(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineTest, OptionsAndOverridesAreCollected) {
    // The first equals sign ends the key, so reward_host=a=b keeps a=b as its value.
    // --set=volume=0.5 is split twice, first into the option and its value, then into key and
    // value.
    const auto parsed = parse({"--headless", "--seed", "7", "--set", "reward_host=a=b", "--width=800",
                               "--settings", "/tmp/s.json", "--set=volume=0.5"});
    EXPECT_TRUE(parsed.errors.empty());
    EXPECT_TRUE(parsed.has("--headless"));
    EXPECT_EQ(parsed.value("--seed"), "7");
    // --settings is not in the table above, so the parser must know it by itself.
    EXPECT_EQ(parsed.value("--settings"), "/tmp/s.json");
    EXPECT_FALSE(parsed.has("--paths"));
    EXPECT_EQ(parsed.overrides.at("reward_host"), "a=b");
    EXPECT_EQ(parsed.overrides.at("volume"), "0.5");
    EXPECT_EQ(parsed.overrides.at("window_width"), "800");
}

TEST(CommandLineTest, BadOptionsAreReportedOneLineEach) {
    const struct {
        std::vector<const char*> arguments;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--seed"}, "--seed needs N"},
        {{"--set", "novalue"}, "--set needs KEY=VALUE"},
        {{"--set", "=x"}, "--set needs KEY=VALUE"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const auto& testCase : cases) {
        const auto parsed = parse(testCase.arguments);
        // The assertion stops the test here if there is no error, since errors[0] below would then
        // be out of range.
        ASSERT_EQ(parsed.errors.size(), 1u) << testCase.error;
        EXPECT_NE(parsed.errors[0].find(testCase.error), std::string::npos) << parsed.errors[0];
        EXPECT_TRUE(parsed.overrides.empty());
    }
}

TEST(CommandLineTest, HelpListsOptionsAndSettingsButNoSecrets) {
    // The last field marks a setting as secret: its variable name is still listed, but its value
    // must not appear.
    const auto help = commandLine().helpText("brixel", {{"reward_host", "r.example", "reward server", false},
                                                        {"reward_key", "hidden-value", "reward key", true}});
    for (const char* expected : {"--set KEY=VALUE", "--seed N", "--paths", "BRIXEL_REWARD_HOST", "r.example", "BRIXEL_REWARD_KEY"})
        EXPECT_NE(help.find(expected), std::string::npos) << expected;
    EXPECT_EQ(help.find("hidden-value"), std::string::npos);
}

}  // namespace
