// Options by name, each with its value in the next argument.
#include "economy/EconomyOptions.h"

#include <algorithm>
#include <charconv>
#include <thread>

#include "engine/core/ShippedData.h"

namespace economy {
namespace {

// Reads the command line of brixel-economy into an EconomyOptions, or stops at the first bad
// argument with an error text. ParseEconomyOptions fills in defaults, then walks the arguments as
// pairs of name and value, apart from --help. File names are stored as given; numbers go through
// the template here, which refuses trailing text and values below least and leaves the target
// untouched on failure. The caller must look at the help flag itself, since parsing goes on after
// it.
template <class T>
bool number(const std::string& text, T& into, T least) {
    T value{};
    // from_chars ignores the locale and stops at the first character it cannot use: "12x" parses
    // as 12, but end is then short of the end of the text, so it is refused.
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc{} || end != text.data() + text.size() || value < least) return false;
    into = value;
    return true;
}

}  // namespace

// The defaults for players, days and seed are only quoted here: the parser leaves the values of
// SimulationSettings alone, so both must change together.
const char* EconomyUsage() {
    return "usage: brixel-economy [options]\n"
           "Simulates players through the game's reward rules and redeem thresholds and reports what a reward\n"
           "configuration pays, to whom and when.\n"
           "  --config FILE          reward configuration (default: the shipped rewardserver/default_config.json)\n"
           "  --profile FILE         player profiles (default: the shipped economy/profiles.json)\n"
           "  --players N            players per profile (default 10000)\n"
           "  --days D               days after the install (default 30)\n"
           "  --seed S               random seed (default 1)\n"
           "  --threads T            worker threads; the output does not depend on it (default: all cores)\n"
           "  --json FILE            the report as JSON (default: standard output)\n"
           "  --csv FILE             the report's figures as CSV rows\n"
           "  --html FILE            the report as an HTML page with SVG plots\n"
           "  --ecpm USD             ad revenue per 1,000 rewarded videos, to set against the payouts\n"
           "  --compare OTHER_CONFIG the same players and draws on a second configuration, with the differences\n"
           "  --help                 this text\n"
           "Exit status: 0 done, 2 bad input (options, profiles, configuration), 1 an output could not be written.\n";
}

std::optional<EconomyOptions> ParseEconomyOptions(const std::vector<std::string>& args, std::string& error) {
    EconomyOptions options;
    options.configFile = engine::shippedDataPath("default_config.json");
    options.profileFile = engine::shippedDataPath("profiles.json");
    options.levelFile = engine::shippedDataPath("puzzle.json");
    // hardware_concurrency may return 0 when the count is unknown; max turns that into 1 thread.
    options.settings.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = name.starts_with("--") ? name + " needs a value" : "unknown argument " + name;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        bool ok = true;
        if (name == "--config") options.configFile = value;
        else if (name == "--profile") options.profileFile = value;
        else if (name == "--json") options.jsonFile = value;
        else if (name == "--csv") options.csvFile = value;
        else if (name == "--html") options.htmlFile = value;
        else if (name == "--compare") options.compareFile = value;
        else if (name == "--players") ok = number(value, options.settings.players, 1);
        else if (name == "--days") ok = number(value, options.settings.days, 1);
        else if (name == "--threads") ok = number(value, options.settings.threads, 1);
        else if (name == "--seed") ok = number(value, options.settings.seed, std::uint64_t{0});
        else if (name == "--ecpm") {
            double ecpm = 0;
            ok = number(value, ecpm, 0.0);
            // Assigned even when parsing failed; the check below then returns nullopt, so the 0 is
            // not used.
            options.settings.ecpm = ecpm;
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
        // One check serves all the numbers: "--days 0" gives --days needs a positive whole number,
        // not "0".
        if (!ok) {
            error = name + " needs a " + (name == "--ecpm" ? "non-negative number" : "positive whole number") +
                    ", not \"" + value + "\"";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace economy
