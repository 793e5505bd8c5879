// Sequence: a timed routine of a component, written as a C++20 coroutine.
//
//   engine::Sequence EndCam() {
//       co_await engine::seconds(1.5f);   // game time
//       ...
//   }
//
// A sequence is started with Component::startSequence, runs at once up to its first wait, and
// is resumed by its scene once per frame (after `update`) when its wait has ended.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

// What a suspended sequence waits for; written by the awaitables, read by the scheduler.
struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;  // length of a timed wait, s
    double elapsed = 0.0;  // time counted so far, s
    std::function<bool()> predicate;
};

class Sequence {
public:
    struct promise_type {
        Wait wait;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended at first so that the scheduler owns the routine before any of its code runs.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// The awaitables. Each records its wait in the promise and suspends.
struct WaitAwaitable {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

// Waits `t` seconds of game time: stands still while the time scale is 0.
inline WaitAwaitable seconds(double t) { return {Wait{WaitKind::GameSeconds, t, 0.0, {}}}; }
// Waits `t` seconds of real time, whatever the time scale.
inline WaitAwaitable realSeconds(double t) { return {Wait{WaitKind::RealSeconds, t, 0.0, {}}}; }
// Waits until the next frame's resume phase.
inline WaitAwaitable nextFrame() { return {Wait{WaitKind::NextFrame, 0.0, 0.0, {}}}; }
// Waits until `predicate` holds, checked once per frame from the next frame on.
inline WaitAwaitable until(std::function<bool()> predicate) {
    return {Wait{WaitKind::Until, 0.0, 0.0, std::move(predicate)}};
}

}  // namespace engine
