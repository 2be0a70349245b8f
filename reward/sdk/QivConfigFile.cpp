// Configuration copy I/O on a worker thread, so the frame loop never waits on the disk.
#include "reward/sdk/QivConfigFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace QivNS {

// Runs reads and writes of one file as jobs on a single worker thread and posts each result to the
// main thread's queue. Jobs run in the order they were queued, so a Load after a Save sees what
// that Save left. The mutex guards only the job queue.
QivConfigFile::QivConfigFile(std::filesystem::path file, engine::MainThreadQueue& mainThread)
    : _file(std::move(file)), _mainThread(mainThread), _worker([this](std::stop_token stop) { run(stop); }) {}

// The wait for queued jobs happens after this body, when _worker joins. Being declared last it is
// destroyed first, while the members its jobs use still exist.
QivConfigFile::~QivConfigFile() {
    _worker.request_stop();
    _wake.notify_all();
}

void QivConfigFile::run(std::stop_token stop) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            // A stop does not skip work: with two jobs queued, both run before the empty queue
            // ends the loop.
            _wake.wait(lock, stop, [this] { return !_jobs.empty(); });
            if (_jobs.empty()) return;  // stop requested and nothing left
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Runs with the mutex released, so enqueue never waits for the disk.
        job();
    }
}

void QivConfigFile::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void QivConfigFile::Save(std::string text, std::function<void(bool saved)> onDone) {
    enqueue([this, text = std::move(text), onDone = std::move(onDone), alive = std::weak_ptr<bool>(_alive)] {
        const bool saved = write(text);
        _mainThread.post([alive, onDone, saved] {
            // Tested on delivery, since the object may go away while the result is queued.
            if (!alive.expired() && onDone) onDone(saved);
        });
    });
}

void QivConfigFile::Load(std::function<void(std::optional<std::string>)> onDone) {
    enqueue([this, onDone = std::move(onDone), alive = std::weak_ptr<bool>(_alive)] {
        auto text = read();
        _mainThread.post([alive, onDone, text = std::move(text)] {
            if (!alive.expired() && onDone) onDone(text);
        });
    });
}

bool QivConfigFile::write(const std::string& text) const {
    if (_file.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(_file.parent_path(), error);
    const std::filesystem::path temporary = _file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        _log.line("cannot write ", temporary.string(), ": ", std::strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    // A write may take only part of the text: if 4 of 10 bytes go, the next call offers the other
    // 6.
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // Close stands first so that the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temporary, _file, error);
        ok = !error;
    }
    if (!ok) {
        _log.line("could not replace ", _file.string());
        std::filesystem::remove(temporary, error);
    }
    return ok;
}

std::optional<std::string> QivConfigFile::read() const {
    if (_file.empty()) return std::nullopt;
    std::ifstream in(_file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace QivNS
