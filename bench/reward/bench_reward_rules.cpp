// Reward module costs: the show-collect query the cash-out screens ask, and parsing the configuration document.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "reward/config/QivConfig.h"
#include "reward/rules/QivPopManager.h"

namespace {

// Only the event name varies with the index: 7 gives "Event7", the name `ShowCollectQuery` looks
// up.
std::string popRule(int index) {
    return std::string(R"({"name": "event_with_rate", "pick_condition": "double", "param": "100", "event": "Event)")
        .append(std::to_string(index))
        .append(R"(", "coin_rule_name": "rand_coin"})");
}

// Both name and value follow the index, with the value written as a string: index 3 gives "tier3"
// worth "8".
std::string item(int index) {
    return std::string(R"({"item_name": "tier)")
        .append(std::to_string(index))
        .append(R"(", "value": ")")
        .append(std::to_string(5 + index))
        .append(R"(", "item_conditions": [{"name": "show_ad_number", "param": "30", "op": ">="}]})");
}

// A document of about `bytes` characters: currencies of 20 items and 20 pop rules each.
std::string configDocument(std::size_t bytes) {
    std::string currencies;
    // The length is tested before a currency is added, so the last one is always whole and the
    // text can overshoot `bytes` by almost a currency. With `bytes` at 1, the empty string passes
    // the test once, giving just "Cur0".
    for (int c = 0; currencies.size() < bytes; ++c) {
        if (c) currencies += ",";
        currencies.append(R"({"currency": "Cur)").append(std::to_string(c)).append(R"(", "is_float": "1", "item_configs": [)");
        for (int i = 0; i < 20; ++i) currencies.append(i ? "," : "").append(item(i));
        currencies += R"(], "pop_rules": [)";
        for (int i = 0; i < 20; ++i) currencies.append(i ? "," : "").append(popRule(i));
        currencies += R"(], "cash_rule": {"name": "cost_total", "params": ["0,0.1,0.5", "10,0.01,0.05", "50,0.001,0.002"]}})";
    }
    return std::string(R"({"isSuccess": true, "data": {"returnType": "pass", "mulit_currency": [)").append(currencies).append("]}}");
}

// Members are built in the order declared, and each one is handed those above it, so reordering
// them would pass on objects not yet constructed. The fixed seed and the constant clock keep runs
// repeatable.
struct Rules {
    engine::PreferenceStore prefs{""};
    QivNS::QivStore store{prefs};
    QivNS::QivAchievementManager keeper{store};
    engine::Random random{42};
    QivNS::QivRuleContext context{keeper, random, [] { return std::int64_t{1000}; }};
    // The smallest document is enough here: "Cur0" with the events "Event0" to "Event19".
    QivNS::QivPopManager pop{context, *QivNS::QivConfig::Parse(configDocument(1))};
};

// Argument 1 asks for an event the document holds, argument 0 for one it lacks. The rules are
// built before the timed loop, so parsing is not counted.
void ShowCollectQuery(benchmark::State& state) {
    engine::Log::setQuiet(true);
    Rules rules;
    const std::string event = state.range(0) ? "Event7" : "NoSuchEvent";
    for (auto _ : state) benchmark::DoNotOptimize(rules.pop.ShowCollectWithEvent("Cur0", event));
    state.SetLabel(state.range(0) ? "known event" : "unknown event");
}
BENCHMARK(ShowCollectQuery)->Arg(1)->Arg(0);

// With the log going to a file, as in the game (stderr left out to keep the console readable).
void ParseConfig(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const std::filesystem::path logFile =
        std::filesystem::temp_directory_path() / std::string("brixel-bench-").append(std::to_string(getpid())).append(".log");
    engine::Log::mirrorToFile(logFile);
    // The argument is in units of 1024 characters, so 25 asks for at least 25,600.
    const std::string document = configDocument(static_cast<std::size_t>(state.range(0)) * 1024);
    for (auto _ : state) benchmark::DoNotOptimize(QivNS::QivConfig::Parse(document));
    // Uses the real document length, which exceeds the requested size, so the throughput stays
    // exact.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
    // The log lets go of the file before it is deleted.
    engine::Log::mirrorToFile({});
    std::filesystem::remove(logFile);
}
BENCHMARK(ParseConfig)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
