#pragma once
// Timed routines as C++20 coroutines. A component starts one with StartCoroutine; it runs at once up to
// its first co_await, then the engine resumes it on a later frame when what it waits for has come:
//
//   engine::Routine Fading::Example() {
//       co_await engine::waitSeconds(3.6f);      // scaled time
//       co_await engine::waitRealSeconds(1.0f);  // wall time, ignores the time scale
//       co_await engine::nextFrame();
//       co_await engine::endOfFrame();           // after this frame's drawing and OnGUI
//       co_await engine::waitUntil([&] { return ready; });
//   }
//
// Every wait resumes on a later frame, a wait of 0 s included. A routine ends when its body returns, when
// its component's object is deactivated or destroyed, or on StopAllCoroutines.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/BlockPool.h"

namespace engine {

enum class WaitKind { NextFrame, ScaledTime, RealTime, EndOfFrame, Condition };

struct Wait {
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;              // ScaledTime / RealTime: the time from which it may resume
    std::uint64_t afterFrame = 0;  // never resumes in the frame in which it began waiting
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        // Frames come from the block pool: a cascade starts routines (a granted star's) mid-frame.
        static void* operator new(std::size_t bytes) { return BlockPool::shared().allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            BlockPool::shared().deallocate(frame, bytes);
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

/// Sets what a suspended routine waits for; used by the awaitables below.
void setWait(Routine::Handle h, Wait wait);

struct WaitAwaitable {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { setWait(h, std::move(wait)); }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time (stands still while the time scale is 0).
WaitAwaitable waitSeconds(float seconds);
/// Waits `seconds` of real time, whatever the time scale.
WaitAwaitable waitRealSeconds(float seconds);
/// Resumes in the next frame.
WaitAwaitable nextFrame();
/// Resumes at the end of this frame, after drawing and OnGUI.
WaitAwaitable endOfFrame();
/// Resumes in the first later frame in which `condition` holds; checked once a frame.
WaitAwaitable waitUntil(std::function<bool()> condition);

}  // namespace engine
