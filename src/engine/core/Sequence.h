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
#include <memory>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

// What a suspended sequence waits for; written by the awaitables, read by the scheduler.
struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;  // length of a timed wait, s
    double elapsed = 0.0;  // time counted so far, s
    std::unique_ptr<std::function<bool()>> predicate;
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

// The awaitables. Each records its wait in the promise and suspends. An awaitable holds only
// plain data (the predicate on the heap, handed over in await_suspend): GCC 12 may copy or
// destroy the temporary of a co_await expression more than once, which must be harmless.
struct WaitAwaitable {
    WaitKind kind;
    double seconds;
    std::function<bool()>* predicate;  // owned until await_suspend passes it to the promise
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept {
        Wait& w = h.promise().wait;
        w.kind = kind;
        w.seconds = seconds;
        w.elapsed = 0.0;
        w.predicate.reset(predicate);
    }
    void await_resume() const noexcept {}
};

// Waits `t` seconds of game time: stands still while the time scale is 0.
inline WaitAwaitable seconds(double t) { return {WaitKind::GameSeconds, t, nullptr}; }
// Waits `t` seconds of real time, whatever the time scale.
inline WaitAwaitable realSeconds(double t) { return {WaitKind::RealSeconds, t, nullptr}; }
// Waits until the next frame's resume phase.
inline WaitAwaitable nextFrame() { return {WaitKind::NextFrame, 0.0, nullptr}; }
// Waits until `predicate` holds, checked once per frame from the next frame on.
//
// The predicate must be a named std::function: GCC 12 destroys a temporary made inside a co_await
// expression twice (a lambda capturing a shared_ptr or a Handle then frees it too early), so
//     std::function<bool()> loaded = [load] { return load->isDone(); };
//     co_await engine::until(loaded);
// and never `co_await until([load] { ... })`, which this signature refuses to compile. The same
// holds for any temporary with a destructor in a co_await expression: name it first.
inline WaitAwaitable until(std::function<bool()>& predicate) {
    return {WaitKind::Until, 0.0, new std::function<bool()>(predicate)};
}

}  // namespace engine
