// Inputs are all checked before the first player runs, so a bad file costs nothing but its message.
#include "economy/EconomyRun.h"

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "economy/LevelPlays.h"
#include "economy/Reports.h"
#include "economy/Simulation.h"
#include "engine/core/Log.h"
#include "reward/config/QivConfigReader.h"

namespace economy {
namespace {

using nlohmann::ordered_json;

// An absent value means the file could not be opened; an empty file still yields an empty string,
// so judging the content is left to whoever parses it. Binary mode keeps the bytes as they are,
// without newline translation.
std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The checks run in a fixed order, each with its own message: readable, a JSON object, accepted by
// the reader, and open for cash-out. The last one looks inside the configuration, so it has to
// follow the test that there is one. On every failure `error` is set and nullopt returned.
std::optional<QivNS::QivConfig> readConfig(const std::string& path, std::string& error) {
    const auto text = readText(path);
    if (!text) {
        error = "cannot read the configuration " + path;
        return std::nullopt;
    }
    QivNS::QivConfigReading reading = QivNS::ReadQivConfig(*text);
    if (!reading.wellFormed) {
        error = "the configuration " + path + " is not a JSON object";
        return std::nullopt;
    }
    if (!reading.config) {
        error = "the configuration " + path + " is refused: " + reading.rejection;
        return std::nullopt;
    }
    if (!reading.config->isSuccess) {
        error = "the configuration " + path + " closes cash-out (\"isSuccess\" is false): nothing to simulate";
        return std::nullopt;
    }
    // The configuration is a member of a local, which a plain return would copy; the move hands it
    // over instead.
    return std::move(reading.config);
}

// One test at the end covers the whole job: a failed open leaves the stream in a failed state, the
// write then does nothing, and the flush reports it. The flush also brings out errors that
// buffering would otherwise hold back until the destructor, where nobody could see them.
bool writeFile(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (out.flush()) return true;
    error = "cannot write " + path;
    return false;
}

// Muted while players run: the game's code logs every credit, which a batch of millions does not want.
struct MutedLog {
    MutedLog() { engine::Log::setMuted(true); }
    // Runs on every way out of the scope, exceptions included. It switches the log on without
    // regard to its state before, so a caller that had muted the log finds it unmuted.
    ~MutedLog() { engine::Log::setMuted(false); }
};

}  // namespace

std::optional<ordered_json> BuildReport(const EconomyOptions& options, std::string& error) {
    const auto config = readConfig(options.configFile, error);
    if (!config) return std::nullopt;
    // Read ahead of the profiles and the simulation, so a refused candidate ends the run before
    // any player is followed. It stays empty when no comparison is asked for, and that emptiness
    // selects the report's form below.
    std::optional<QivNS::QivConfig> candidate;
    if (options.compareFile) {
        candidate = readConfig(*options.compareFile, error);
        if (!candidate) return std::nullopt;
    }
    const auto profileText = readText(options.profileFile);
    if (!profileText) {
        error = "cannot read the profiles " + options.profileFile;
        return std::nullopt;
    }
    const auto profiles = ReadProfiles(*profileText, error);
    if (!profiles) {
        // ReadProfiles sees only text and cannot name its source, so the path is put in front of
        // its message here.
        error = options.profileFile + ": " + error;
        return std::nullopt;
    }
    const auto levels = readText(options.levelFile);
    if (!levels) {
        error = "cannot read the level file " + options.levelFile;
        return std::nullopt;
    }
    // Stands after the last early return: a refused input never touches the log's state.
    MutedLog muted;
    // Recorded once and shared by both configurations and all profiles, so a difference in the
    // comparison does not come from different boards.
    const LevelPlays plays(*levels, options.settings.seed);
    const std::vector<FollowedTier> tiers = TiersOf(*config);
    const World world{*config, tiers, plays, options.settings.days};

    // The ordered type keeps keys in the order they are assigned, so the order of these statements
    // is the order in the written JSON.
    ordered_json report;
    report["configuration"] = options.configFile;
    if (options.compareFile) report["candidate"] = *options.compareFile;
    report["seed"] = options.settings.seed;
    report["players"] = options.settings.players;
    report["days"] = options.settings.days;
    const std::vector<FollowedTier> candidateTiers = candidate ? TiersOf(*candidate) : std::vector<FollowedTier>{};
    for (const PlayerProfile& profile : profiles->profiles) {
        const std::vector<PlayerResult> players = SimulatePlayers(world, profile, options.settings);
        const ordered_json baseline = Summarize(world, profile, options.settings, players);
        // Without a candidate each profile adds one summary under "profiles"; with one, the
        // entries go under "comparison" instead, so a report holds one of the two lists. The first
        // push_back turns the missing key into an array.
        if (!candidate) {
            report["profiles"].push_back(baseline);
            continue;
        }
        const World other{*candidate, candidateTiers, plays, options.settings.days};
        // Same profile, settings and recorded plays as the baseline run; only the configuration
        // and its tiers differ. PairedDifference needs both result lists, so `players` is kept
        // until here.
        const std::vector<PlayerResult> again = SimulatePlayers(other, profile, options.settings);
        const ordered_json second = Summarize(other, profile, options.settings, again);
        report["comparison"].push_back({{"profile", profile.name},
                                        {"baseline", baseline},
                                        {"candidate", second},
                                        {"difference", PairedDifference(world, players, baseline, other, again, second)}});
    }
    return report;
}

// The outputs are written in the order JSON, CSV, HTML, and the first failure ends the run,
// leaving the files written before it in place. An empty CSV or HTML name skips that report, while
// an empty JSON name sends the text to `jsonOut`.
int RunEconomy(const EconomyOptions& options, std::ostream& jsonOut, std::string& error) {
    const auto report = BuildReport(options, error);
    if (!report) return 2;
    const std::string json = report->dump(2) + "\n";
    if (options.jsonFile.empty()) jsonOut << json;
    else if (!writeFile(options.jsonFile, json, error)) return 1;
    if (!options.csvFile.empty() && !writeFile(options.csvFile, CsvReport(*report), error)) return 1;
    if (!options.htmlFile.empty() && !writeFile(options.htmlFile, HtmlReport(*report), error)) return 1;
    return 0;
}

}  // namespace economy
