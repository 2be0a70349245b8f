// The background thread that commits the preference store's frames, so the main thread never waits on the disk.
#pragma once

#include "engine/prefs/PrefDatabase.h"
#include "engine/prefs/PrefFrame.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class PrefWriter {
public:
    explicit PrefWriter(std::unique_ptr<PrefDatabase> database);
    ~PrefWriter();  // commits everything submitted, then joins
    PrefWriter(const PrefWriter&) = delete;
    PrefWriter& operator=(const PrefWriter&) = delete;

    void submit(PrefFrame frame);
    // Blocks until every frame submitted so far has been through a commit (failures are logged and retried later).
    void waitUntilWritten();

private:
    void run();

    std::unique_ptr<PrefDatabase> _database;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _written;
    std::vector<PrefFrame> _queue;
    std::uint64_t _submitted = 0;
    std::uint64_t _done = 0;
    bool _stopping = false;
    std::thread _thread;  // last: starts once everything above exists
};

}  // namespace engine
