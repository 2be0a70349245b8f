// Fuzzes the settings layers: lines before the first empty line are command-line arguments (`--set KEY=VALUE`
// and the rest), what follows is the settings file. Whatever they hold, the command line wins and reads never fail.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSettings.h"
#include "app/settings/CommandLine.h"
#include "app/settings/Settings.h"
#include "engine/core/Log.h"

namespace {

// Runs one input through the command-line parser and the settings loader, then checks the result.
// The text before the first empty line becomes arguments, the text after it is written to a
// temporary file, and load gets that file together with the parsed overrides. The process id in
// the file name keeps fuzzers running side by side out of each other's file.
const std::filesystem::path& settingsFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("brixel-fuzz-settings-" + std::to_string(getpid()) + ".json");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::setQuiet(true), true);
    (void)quiet;
    static const auto definitions = app::allSettings();
    static const app::CommandLine cli({{"--seed", "N", "seed", ""}, {"--reward-host", "URL", "host", "reward_host"}});
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find("\n\n");
    const std::string_view arguments = input.substr(0, split);
    const std::string_view fileText = split == std::string_view::npos ? std::string_view{} : input.substr(split + 2);

    std::vector<std::string> words{"brixel"};
    // The <= keeps a last empty piece: "a\n" gives the words "a" and "", and empty arguments give
    // one empty word.
    for (size_t start = 0; start <= arguments.size();) {
        const size_t end = std::min(arguments.find('\n', start), arguments.size());
        words.emplace_back(arguments.substr(start, end - start));
        start = end + 1;
    }
    // Pointers are taken only once words is complete, since a growing vector would move its
    // strings and leave them dangling.
    std::vector<const char*> argv;
    for (const auto& word : words) argv.push_back(word.c_str());
    const app::ParsedCommandLine parsed = cli.parse(static_cast<int>(argv.size()), argv.data());

    // The temporary stream closes at the end of this statement, so load reads the finished text.
    std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc) << fileText;
    const app::Settings settings = app::Settings::load(
        definitions, settingsFile(), [](const std::string&) { return std::nullopt; }, parsed.overrides);
    for (const auto& [key, value] : parsed.overrides)
        if (settings.string(key) != value) __builtin_trap();
    for (const auto& [key, value] : settings.values()) {
        (void)value;
        settings.integer(key, 0);
        settings.number(key, 0);
        settings.flag(key, false);
    }
    return 0;
}
