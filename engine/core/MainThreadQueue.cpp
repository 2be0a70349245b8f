// Swap under the lock, run outside it, so posted work may post again without deadlock.
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Contained.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_pending);
    }
    static const Logger log{"MainThreadQueue"};
    for (auto& work : batch) runContained(log, "work posted to the main thread", work);
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(_mutex);
    return _pending.empty();
}

}  // namespace engine
