// Timed routines as C++20 coroutines: `co_await waitSeconds(0.3)`, `co_await nextFrame()`, `co_await waitUntil(f)`.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

// What a suspended routine waits for; checked by the runner once a frame after the updates.
struct Wait {
    enum class Kind { None, Seconds, Frame, Until };
    Kind kind = Kind::None;
    double seconds = 0;  // Seconds: game time to wait from the moment of the wait
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        double waitStartedAt = 0;
        std::uint64_t waitStartedFrame = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    Handle release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(double seconds) { return {Wait{Wait::Kind::Seconds, seconds, {}}}; }
inline WaitAwaiter nextFrame() { return {Wait{Wait::Kind::Frame, 0, {}}}; }
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {Wait{Wait::Kind::Until, 0, std::move(condition)}};
}

}  // namespace engine
