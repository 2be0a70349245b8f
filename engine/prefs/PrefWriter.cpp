// Writer thread of the preference store: one transaction per wake-up, merging whole frames when it falls behind.
#include "engine/prefs/PrefWriter.h"

namespace engine {

PrefWriter::PrefWriter(std::unique_ptr<PrefDatabase> database)
    : _database(std::move(database)), _thread([this] { run(); }) {}

PrefWriter::~PrefWriter() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void PrefWriter::submit(PrefFrame frame) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(frame));
        ++_submitted;
    }
    _wake.notify_one();
}

void PrefWriter::waitUntilWritten() {
    std::unique_lock lock(_mutex);
    std::uint64_t target = _submitted;
    _written.wait(lock, [&] { return _done >= target; });
}

void PrefWriter::run() {
    PrefFrame batch;  // holds a failed commit until the next attempt
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
        if (_queue.empty() && batch.empty()) return;
        std::vector<PrefFrame> frames = std::move(_queue);
        _queue.clear();
        std::uint64_t reached = _submitted;
        bool last = _stopping;
        lock.unlock();

        for (PrefFrame& frame : frames) batch.merge(std::move(frame));
        if (_database->write(batch)) batch = {};

        lock.lock();
        _done = reached;
        _written.notify_all();
        if (last) return;
    }
}

}  // namespace engine
