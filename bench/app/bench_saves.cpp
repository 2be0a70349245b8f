// What real play writes to the save file: the recorded play replayed on a served session (cash-out on), each
// frame committed on its own as at 60 frames a second, counted as the bytes the preference writer thread hands
// to write(2) per frame it got.
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/app/RecordedPlay.h"
#include "bench/app/ServedSession.h"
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
    const auto lines = benchsupport::readRecordedPlay(benchsupport::recordedPlayFile());
    for (auto _ : state) {
        benchsupport::ServedSession served;
        if (!served.cashOutOn()) {
            state.SkipWithError("cash-out did not come on");
            return;
        }
        engine::PreferenceStore& prefs = served.engine().prefs();
        prefs.flush();
        const double bytesBefore = prefsWriterBytes();
        const auto framesBefore = prefs.framesHandedOver();
        // At 60 frames a second the writer is done with a frame before the next one comes; at the replay's full
        // speed it would fall behind and merge frames into fewer, larger commits.
        auto handed = prefs.framesHandedOver();
        const auto writerKeepsUp = [&] {
            if (prefs.framesHandedOver() == handed) return;
            prefs.flush();
            handed = prefs.framesHandedOver();
        };
        int diverged = 0;
        for (const benchsupport::RecordedLine& line : lines)
            if (!benchsupport::replayLine(served.session().driver(), line, writerKeepsUp)) ++diverged;
        prefs.flush();
        const double frames = static_cast<double>(prefs.framesHandedOver() - framesBefore);
        const double bytes = prefsWriterBytes() - bytesBefore;
        state.counters["committed_frames"] = frames;
        state.counters["bytes"] = bytes;
        state.counters["bytes_per_frame"] = frames > 0 ? bytes / frames : 0;
        state.counters["diverged"] = diverged;  // lines whose tap caught another object than when recorded
    }
}
BENCHMARK(SavedBytesPerCommittedFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
