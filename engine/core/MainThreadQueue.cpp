// Swap under the lock, run outside it, so posted work may post again without deadlock.
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Contained.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
    _posted.store(true, std::memory_order_release);
}

void MainThreadQueue::drain() {
    if (!_posted.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_pending);
        _posted.store(false, std::memory_order_relaxed);
    }
    static const Logger log{"MainThreadQueue"};
    for (auto& work : batch) runContained(log, "work posted to the main thread", work);
}

bool MainThreadQueue::empty() const { return !_posted.load(std::memory_order_acquire); }

}  // namespace engine
