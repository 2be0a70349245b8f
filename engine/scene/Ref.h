// A handle to a scene object or component that reads as empty once its target is destroyed.
#pragma once

#include <functional>
#include <memory>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : _target(target), _raw(target.get()) {}
    // Any T here derives from enable_shared_from_this of itself or of a base.
    Ref(T* target) {
        if (target) _target = std::static_pointer_cast<T>(target->shared_from_this());
        _raw = target;
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _target(other.weak()), _raw(other._raw) {}

    // The target, or nullptr once it has been destroyed. Scene objects and components live and die on the
    // main thread, so while the owner's count is not zero the pointer is good: no lock, no atomic write.
    T* get() const { return _target.expired() || _raw->isDestroyed() ? nullptr : _raw; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    std::weak_ptr<T> weak() const { return _target; }
    void reset() {
        _target.reset();
        _raw = nullptr;
    }

private:
    template <class U>
    friend class Ref;

    std::weak_ptr<T> _target;
    T* _raw = nullptr;
};

// A callable that runs `method` on `target` while it lives and does nothing once it is destroyed:
// what button listeners and callbacks hold instead of a raw pointer.
template <class T>
std::function<void()> callOn(T& target, void (T::*method)()) {
    return [ref = Ref<T>(&target), method] {
        if (T* live = ref.get()) (live->*method)();
    };
}

}  // namespace engine
