#pragma once
// Routines: C++20 coroutines run by the Scheduler on behalf of a GameObject.
//
//   Routine Blink(Ref<GameObject> lamp) {
//       co_await WaitForSeconds(0.5f);        // scaled game time
//       if (lamp) lamp->SetActive(false);
//   }
//   Scheduler::Of(world()).StartRoutine(gameObject(), Blink(lamp));
//
// A routine starts eagerly: the code up to its first co_await runs inside the call that creates it,
// before StartRoutine returns. Write routines as functions or member functions: a lambda's captures
// live in the lambda object, not in the coroutine frame, and are gone once the expression ends.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

/// What a suspended routine waits for, written by the awaitables below.
struct RoutineWait {
    enum class Clock { Frame, Scaled, Real };
    Clock clock = Clock::Frame;
    float seconds = 0;
};

/// The return type of a routine. Owns the coroutine until the Scheduler takes it over.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;      ///< set at each co_await
        std::exception_ptr error;  ///< what escaped the routine body, if anything
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : coroutine(std::exchange(other.coroutine, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            coroutine = std::exchange(other.coroutine, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    /// True when there is nothing left to run (finished, failed, or empty).
    bool Done() const { return !coroutine || coroutine.done(); }

private:
    friend class Scheduler;
    explicit Routine(Handle h) : coroutine(h) {}
    void Reset() {
        if (coroutine) coroutine.destroy();
        coroutine = {};
    }
    Handle coroutine;
};

/// Resumes in the first frame after `seconds` of scaled game time have passed (never in the same frame).
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Clock::Scaled, seconds}; }
    void await_resume() const noexcept {}
    float seconds;
};

/// Like WaitForSeconds, in real time: unaffected by the time scale.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Clock::Real, seconds}; }
    void await_resume() const noexcept {}
    float seconds;
};

/// Resumes in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Clock::Frame, 0}; }
    void await_resume() const noexcept {}
};

}  // namespace engine
