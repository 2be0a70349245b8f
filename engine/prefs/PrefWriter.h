// The background thread that commits the preference store's frames, so the main thread never waits on the disk.
#pragma once

#include "engine/prefs/PrefDatabase.h"
#include "engine/prefs/PrefFrame.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class PrefWriter {
public:
    // `database` may be read-only: the writer then reopens `file` for writing before each commit attempt.
    PrefWriter(std::filesystem::path file, std::unique_ptr<PrefDatabase> database);
    ~PrefWriter();  // one last attempt at everything submitted, then joins
    PrefWriter(const PrefWriter&) = delete;
    PrefWriter& operator=(const PrefWriter&) = delete;

    void submit(PrefFrame frame);
    // Blocks until every frame submitted so far has been through a commit attempt made after this call began
    // (or one that succeeded); true when all of them are on disk. Failed writes are kept and retried.
    bool waitUntilWritten();
    // Frames submitted so far, and how far the latest attempts reached: all frames up to `durable` are on disk;
    // frames up to `attempted` have been through an attempt (a failed one when beyond `durable`).
    struct Progress {
        std::uint64_t submitted = 0, attempted = 0, durable = 0;
    };
    Progress progress() const;
    // True from a failed commit (or a read-only file) until a commit succeeds; readable from any thread.
    bool failing() const { return _failing.load(); }
    std::string lastError() const;

private:
    void run();
    bool commit(const PrefFrame& batch);  // writer thread

    std::filesystem::path _file;
    std::unique_ptr<PrefDatabase> _database;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _written;
    std::vector<PrefFrame> _queue;
    std::uint64_t _submitted = 0;
    std::uint64_t _attempted = 0;  // frames covered by the latest attempt
    std::uint64_t _durable = 0;    // frames covered by the latest successful commit
    std::uint64_t _attempts = 0;
    bool _retryNow = false;
    bool _stopping = false;
    std::string _lastError;
    std::atomic<bool> _failing;
    std::thread _thread;  // last: starts once everything above exists
};

}  // namespace engine
