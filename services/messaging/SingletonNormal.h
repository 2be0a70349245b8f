// Base of plain-object singletons, built on first use under a lock.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace Voltrel {

template <class T>
class SingletonNormal {
public:
    static T& Instance() {
        T* current = _instance.load(std::memory_order_acquire);
        if (!current) {
            std::lock_guard lock(locker);
            current = _instance.load(std::memory_order_relaxed);
            if (!current) {
                _owned = std::make_unique<T>();
                current = _owned.get();
                _instance.store(current, std::memory_order_release);
            }
        }
        return *current;
    }
    // The next access builds a new object; references to the old one must not be kept past this.
    static void Des() {
        std::lock_guard lock(locker);
        _instance.store(nullptr, std::memory_order_release);
        _owned.reset();
    }

private:
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::unique_ptr<T> _owned;
    static inline std::mutex locker;
};

}  // namespace Voltrel
