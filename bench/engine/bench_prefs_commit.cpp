// Preference store costs: the main thread's end-of-frame hand-over, and how fast flushed frames reach the disk.
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A scratch database file that is removed with its WAL companions afterwards.
class ScratchFile {
public:
    explicit ScratchFile(const char* name)
        : _path(std::filesystem::temp_directory_path() /
                ("brixel-bench-" + std::to_string(getpid()) + "-" + name + ".db")) {
        remove();
    }
    ~ScratchFile() { remove(); }
    const std::filesystem::path& path() const { return _path; }

private:
    void remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(_path.string() + suffix);
    }
    std::filesystem::path _path;
};

std::vector<std::string> keyNames(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("OnlineTaskProgress" + std::to_string(i));
    return keys;
}

// A frame as the game writes it (sets, then commitFrame): what the main thread pays per frame.
void BM_FrameWritesAndCommit(benchmark::State& state) {
    engine::Log::setQuiet(true);
    ScratchFile scratch("frame");
    engine::PreferenceStore store(scratch.path());
    const std::vector<std::string> keys = keyNames(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const std::string& key : keys) store.setInt(key, frame);
        store.commitFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWritesAndCommit)->Arg(10)->Arg(100);

// commitFrame alone, the writes of the frame excluded from the timing.
void BM_CommitFrameOnly(benchmark::State& state) {
    engine::Log::setQuiet(true);
    ScratchFile scratch("commit");
    engine::PreferenceStore store(scratch.path());
    const std::vector<std::string> keys = keyNames(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++frame;
        for (const std::string& key : keys) store.setInt(key, frame);
        state.ResumeTiming();
        store.commitFrame();
    }
}
BENCHMARK(BM_CommitFrameOnly)->Arg(10)->Arg(100);

// Frames that each wait until they are on disk: one transaction with a synced commit each.
void BM_FlushThroughput(benchmark::State& state) {
    engine::Log::setQuiet(true);
    ScratchFile scratch("flush");
    engine::PreferenceStore store(scratch.path());
    const std::vector<std::string> keys = keyNames(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const std::string& key : keys) store.setString(key, std::to_string(frame));
        store.flush();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = flushed frames");
}
BENCHMARK(BM_FlushThroughput)->Arg(1)->Arg(100)->UseRealTime();

// Bytes this process has handed to write(2) so far, every thread included.
std::uint64_t bytesWritten() {
    std::ifstream io("/proc/self/io");
    for (std::string name; io >> name;) {
        std::uint64_t value = 0;
        io >> value;
        if (name == "wchar:") return value;
    }
    return 0;
}

// What one committed frame writes to disk: 1,000 frames of one set each, each waited for, in a save holding
// as many keys as a well-played game's (levels, boosters, cash-out records and counters).
void BM_BytesWrittenPerCommittedFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    ScratchFile scratch("written");
    engine::PreferenceStore store(scratch.path());
    int frame = 0;
    for (const std::string& key : keyNames(120)) store.setString(key, "a value of typical length " + key);
    store.flush();
    double perFrame = 0;
    for (auto _ : state) {
        const std::uint64_t before = bytesWritten();
        for (int i = 0; i < 1000; ++i) {
            store.setInt("OnlineTaskProgress7", ++frame);
            store.flush();
        }
        perFrame = static_cast<double>(bytesWritten() - before) / 1000;
    }
    state.counters["bytes_per_frame"] = perFrame;
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(scratch.path()));
}
BENCHMARK(BM_BytesWrittenPerCommittedFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
