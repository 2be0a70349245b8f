// What real play writes to the save file: ten levels played by the greedy player (no reward server: its pop-ups
// would stop the player), counted as the bytes the preference writer thread hands to write(2) per frame it got.
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <fstream>
#include <string>

#include "app/headless/HeadlessSession.h"
#include "bench/app/GreedyPlayer.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

// wchar of this process's thread named "brixel-prefs"; 0 when there is none.
double prefsWriterBytes() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return 0;
    double bytes = 0;
    while (const dirent* task = readdir(tasks)) {
        const std::string folder = std::string("/proc/self/task/") + task->d_name;
        std::string name;
        std::getline(std::ifstream(folder + "/comm"), name);
        if (name != "brixel-prefs") continue;
        std::ifstream io(folder + "/io");
        for (std::string field; io >> field;) {
            double value = 0;
            io >> value;
            if (field == "wchar:") bytes = value;
        }
    }
    closedir(tasks);
    return bytes;
}

void SavedBytesPerCommittedFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::Log::setQuiet(true);
        app::HeadlessSession::Options options;
        options.seed = 7;
        options.clockStart = *engine::parseDateTime("2026-03-14 09:00:00");
        app::HeadlessSession session(options);
        benchsupport::GreedyPlayer player(session);
        engine::PreferenceStore& prefs = session.engine().prefs();
        player.enterGame();
        prefs.flush();
        const double bytesBefore = prefsWriterBytes();
        const auto framesBefore = prefs.framesHandedOver();
        for (int level = 0; level < 10; ++level) player.playLevel();
        prefs.flush();
        const double frames = static_cast<double>(prefs.framesHandedOver() - framesBefore);
        const double bytes = prefsWriterBytes() - bytesBefore;
        state.counters["committed_frames"] = frames;
        state.counters["bytes"] = bytes;
        state.counters["bytes_per_frame"] = frames > 0 ? bytes / frames : 0;
    }
}
BENCHMARK(SavedBytesPerCommittedFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
