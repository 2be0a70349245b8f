// Local analytics stand-in: in-memory record plus a JSON-lines file in the save folder.
#include "platform/analytics/LocalAnalytics.h"

#include <fstream>

namespace platform {

// Records analytics events in memory and, when a folder is given, also appends them to a file from
// a background thread. logEvent turns the event into a line and queues it under the mutex, and
// writeLoop takes the whole queue as one batch and writes it with the lock released. flush waits
// for the queue and the current batch, while the destructor lets the writer finish what is queued
// before joining it. The in-memory list is not covered by the mutex, since the writer never
// touches it.
LocalAnalytics::LocalAnalytics(std::filesystem::path saveFolder) : _folder(std::move(saveFolder)) {
    if (!_folder.empty()) _writer = std::thread([this] { writeLoop(); });
}

LocalAnalytics::~LocalAnalytics() {
    if (!_writer.joinable()) return;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _writer.join();
}

std::filesystem::path LocalAnalytics::file() const { return _folder.empty() ? _folder : _folder / kFileName; }

void LocalAnalytics::checkDependencies(std::function<void(bool ok)> done) {
    if (done) done(true);
}

void LocalAnalytics::logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    RecordedEvent event{std::string(name), parameters};
    if (_writer.joinable()) {
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(toJsonLine(event));
        }
        _wake.notify_one();
    }
    _events.push_back(std::move(event));
}

void LocalAnalytics::flush() {
    if (!_writer.joinable()) return;
    std::unique_lock lock(_mutex);
    // An empty queue is not enough: writeLoop empties it before it writes, so _writing covers the
    // batch still on its way to the file.
    _drained.wait(lock, [this] { return _queue.empty() && !_writing; });
}

void LocalAnalytics::writeLoop() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        // The stop flag alone does not end the loop; lines queued before shutdown still get their
        // turn.
        if (_queue.empty()) break;  // stopping with nothing left
        std::deque<std::string> batch;
        // Swapping keeps the lock short, so logEvent can queue new lines during slow disk work.
        batch.swap(_queue);
        _writing = true;
        lock.unlock();
        std::error_code ignored;
        std::filesystem::create_directories(_folder, ignored);
        std::ofstream out(file(), std::ios::app | std::ios::binary);
        for (const auto& line : batch) out << line << '\n';
        out.flush();
        // A failed batch is logged and not queued again, so a waiting flush still returns.
        if (!out) _log.line("could not append ", batch.size(), " events to ", file().string());
        lock.lock();
        _writing = false;
        _drained.notify_all();
    }
    _drained.notify_all();
}

}  // namespace platform
