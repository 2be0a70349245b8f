// The worker takes queued digests in order; a failure or time-out is kept like a result, with its reason
// logged.
#include "rewardserver/ConfigProjections.h"

#include <chrono>

#include "reward/config/DocumentDigest.h"
#include "rewardserver/JsonLog.h"

namespace rewardserver {

// Runs projections one after another on a single worker thread and keeps their outcomes in a map
// keyed by digest. For adds an entry and queues its digest, work takes the digest, runs the
// projection without the lock and stores the outcome, and later calls of For or Find return a copy
// of it. The mutex guards the map, the queue and the use counter; an entry that is queued or
// running must stay in the map until the worker has finished it.
ConfigProjections::ConfigProjections(ProjectionSettings settings, std::chrono::seconds retryAfter)
    : _settings(std::move(settings)), _retryAfter(retryAfter), _worker([this](std::stop_token stop) { work(stop); }) {}

std::string ConfigProjections::DigestOf(const std::string& document) {
    return QivNS::DocumentSha256(document);
}

const char* ConfigProjections::StageName(Stage stage) {
    switch (stage) {
        case Stage::queued:
            return "queued";
        case Stage::running:
            return "running";
        case Stage::done:
            return "done";
        case Stage::failed:
            break;
    }
    return "failed";
}

bool ConfigProjections::makeRoom() {
    if (_entries.size() < kept) return true;
    auto oldest = _entries.end();
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        // Queued and running entries are passed over, because the worker looks them up with at(),
        // which would throw if they were gone.
        const Stage stage = it->second.held.projection.stage;
        if ((stage == Stage::done || stage == Stage::failed) &&
            (oldest == _entries.end() || it->second.used < oldest->second.used))
            oldest = it;
    }
    // All the places are held by unfinished work, so the new document is turned away.
    if (oldest == _entries.end()) return false;
    _entries.erase(oldest);
    return true;
}

ConfigProjections::Projection ConfigProjections::For(const std::string& document) {
    const std::string digest = DigestOf(document);
    std::lock_guard lock(_mutex);
    if (const auto it = _entries.find(digest); it != _entries.end()) {
        it->second.used = ++_uses;
        Projection& projection = it->second.held.projection;
        // Only a failed entry is queued again, so a digest is never in the queue twice. With the
        // default wait, asking 299 seconds after the failure still returns it, and asking at 300
        // starts a new run; nothing retries unasked.
        if (projection.stage == Stage::failed &&
            std::chrono::steady_clock::now() - it->second.finished >= _retryAfter) {
            projection = {};
            _queue.push_back(digest);
            _wake.notify_one();
        }
        return projection;
    }
    // This failure is not stored, so the next request for the document tries for a place again at
    // once.
    if (!makeRoom())
        return {Stage::failed, {}, "too many projections are waiting; try again when they have finished"};
    _entries[digest] = Entry{{document, {}}, ++_uses, {}};
    _queue.push_back(digest);
    _wake.notify_one();
    return {};
}

std::optional<ConfigProjections::Held> ConfigProjections::Find(const std::string& digest) {
    std::lock_guard lock(_mutex);
    const auto it = _entries.find(digest);
    if (it == _entries.end()) return std::nullopt;
    it->second.used = ++_uses;
    return it->second.held;
}

void ConfigProjections::work(std::stop_token stop) {
    std::unique_lock lock(_mutex);
    // After a stop request the wait returns true as long as digests are queued, so those still
    // pass through the loop, each with a callback that already reports the stop.
    while (_wake.wait(lock, stop, [this] { return !_queue.empty(); })) {
        const std::string digest = _queue.front();
        _queue.pop_front();
        // Only finished entries are ever dropped, so a queued one is still there.
        Entry& entry = _entries.at(digest);
        entry.held.projection.stage = Stage::running;
        // A copy, so that the run reads no shared state while the lock is released and pages can
        // go on asking.
        const std::string document = entry.held.document;
        lock.unlock();
        const auto began = std::chrono::steady_clock::now();
        ProjectionRun run = RunProjection(_settings, document, [&stop] { return stop.stop_requested(); });
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        Projection result;
        if (run.ok) {
            result.stage = Stage::done;
            result.figures = FiguresOf(run.report);
            JsonLog::Write("projection",
                           {{"digest", digest}, {"seconds", seconds}, {"players", _settings.players}});
        } else {
            result.stage = Stage::failed;
            result.error = run.error;
            JsonLog::Write("projection_failed",
                           {{"digest", digest}, {"seconds", seconds}, {"error", run.error}});
        }
        lock.lock();
        Entry& finished = _entries.at(digest);
        finished.held.projection = std::move(result);
        // The retry wait counts from here, the end of the run, not from when it was queued.
        finished.finished = std::chrono::steady_clock::now();
    }
}

}  // namespace rewardserver
