// Writer thread of the preference store: one transaction per wake-up, merging whole frames when it falls behind.
#include "engine/prefs/PrefWriter.h"

#include <pthread.h>

#include <chrono>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The pause between attempts while changes cannot be saved.
constexpr std::chrono::milliseconds kRetryDelay{500};

}  // namespace

// A missing or read-only database counts as failing from the start, so the first commit that
// succeeds is logged as saving working again.
PrefWriter::PrefWriter(std::filesystem::path file, std::unique_ptr<PrefDatabase> database)
    : _file(std::move(file)),
      _database(std::move(database)),
      _lastError(!_database ? "the file cannot be created" : _database->readOnly() ? "the file can only be read" : ""),
      _failing(!_database || _database->readOnly()),
      _thread([this] { run(); }) {}

PrefWriter::~PrefWriter() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex so that run() cannot check its condition, miss the flag and then
        // sleep through the notify.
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

bool PrefWriter::waitUntilWritten() {
    std::unique_lock lock(_mutex);
    const std::uint64_t target = _submitted;
    // With frames up to 5 attempted and only 3 durable, a target of 5 already meets the attempted
    // test. Requiring the count to pass this value keeps that old failure from being the answer.
    const std::uint64_t attemptsBefore = _attempts;
    if (_durable >= target) return true;
    // Cuts short the retry pause that run() may be sitting in.
    _retryNow = true;
    _wake.notify_one();
    _written.wait(lock, [&] { return _durable >= target || (_attempted >= target && _attempts > attemptsBefore); });
    return _durable >= target;
}

PrefWriter::Progress PrefWriter::progress() const {
    std::lock_guard lock(_mutex);
    return {_submitted, _attempted, _durable};
}

std::string PrefWriter::lastError() const {
    std::lock_guard lock(_mutex);
    return _lastError;
}

// Runs without the mutex held, taking it only to store the error text that lastError() reads from
// other threads.
bool PrefWriter::commit(const PrefFrame& batch) {
    if (!_database || _database->readOnly()) {
        std::string error;
        auto writable = PrefDatabase::openWritable(_file, error);
        if (!writable) {
            std::lock_guard lock(_mutex);
            _lastError = error.empty() ? std::string("cannot open the file for writing") : error;
            return false;
        }
        _database = std::move(writable);
    }
    if (_database->write(batch)) return true;
    std::lock_guard lock(_mutex);
    _lastError = _database->lastError();
    return false;
}

void PrefWriter::run() {
    pthread_setname_np(pthread_self(), "brixel-prefs");  // so tools can tell its disk writes apart
    const Logger log{"PreferenceStore"};
    PrefFrame batch;  // holds what failed to commit until an attempt succeeds
    std::unique_lock lock(_mutex);
    for (;;) {
        if (batch.empty()) _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
        // While saving fails, attempts keep a steady pace (or come at once for a flush); new frames join the batch.
        else _wake.wait_for(lock, kRetryDelay, [&] { return _stopping || _retryNow; });
        // Reached with nothing to write only when stopping.
        if (_queue.empty() && batch.empty()) return;
        std::vector<PrefFrame> frames = std::move(_queue);
        _queue.clear();
        // Read under the same lock that empties the queue, so it counts exactly the frames now in
        // hand. A frame submitted during the commit raises _submitted but not this number, and
        // waits for the next round.
        const std::uint64_t reached = _submitted;
        const bool last = _stopping;
        const bool wasFailing = _failing.load();
        _retryNow = false;
        // Released so submit() never waits on the disk; commit() and lastError() also lock this
        // mutex themselves and would deadlock otherwise.
        lock.unlock();

        // Oldest first, on top of whatever earlier failed attempts left in the batch.
        for (PrefFrame& frame : frames) batch.merge(std::move(frame));
        const bool ok = commit(batch);
        if (ok) batch = {};
        if (ok && wasFailing) log.line("saving works again: ", _file, " is up to date");
        if (!ok && !wasFailing) log.line("cannot save to ", _file, " (", lastError(), "); keeping the changes and retrying");
        if (!ok && last) log.line(batch.changes.size(), " changed keys could not be saved to ", _file, ": ", lastError());

        lock.lock();
        ++_attempts;
        _attempted = reached;
        // After a failure this stays behind _attempted, which is how waiters tell a failed frame
        // from a saved one.
        if (ok) _durable = reached;
        _failing = !ok;
        _written.notify_all();
        // A stop requested during the commit is not in `last`, so the loop goes round once more
        // for frames queued meanwhile.
        if (last) return;
    }
}

}  // namespace engine
