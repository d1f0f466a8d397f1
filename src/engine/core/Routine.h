#pragma once
// Timed sequences as C++20 coroutines. A component starts one with startRoutine(); the scene resumes
// it when its wait is over. It ends when its body returns, when it is stopped, or when its
// component's object is deactivated or destroyed.
//
//   te::Routine Foo::Sequence() {
//       co_await te::wait(0.45f);                    // game clock
//       co_await te::until([&] { return !busy; });   // checked once per frame
//       co_await Other();                             // a nested routine, run to its end
//   }
//
// GCC 12 may destroy a temporary of a co_await expression twice. Capture only plain values
// ([this], [&], ints) in a predicate written inline; for anything that owns memory (a shared_ptr,
// a string), name the awaitable first: `auto w = te::until(...); co_await w;`.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace te {

struct RoutineTask;

/// What a suspended routine waits for.
enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, EndOfFrame, Until };

/// Records the wait of the routine being suspended; used by the awaitables below.
void routineSetWait(RoutineTask* task, std::coroutine_handle<> current, WaitKind kind, double until,
                    std::function<bool()> pred);
/// The clocks the awaitables read.
double routineGameTime();
double routineRealTime();

/// The return type of every timed sequence.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        Handle parent;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives the coroutine frame to the scheduler.
    Handle release() {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(m_handle); }

    // Awaiting a routine inside another runs it as a nested step of the same task.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

/// Identifies a started routine, to stop it or ask whether it runs. Safe to use after it ends.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

/// Waits a time on the game clock (scaled by the time scale).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routineSetWait(h.promise().task, h, WaitKind::GameTime, routineGameTime() + seconds, nullptr);
    }
    void await_resume() const noexcept {}
};
/// Waits a time on the real clock.
struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routineSetWait(h.promise().task, h, WaitKind::RealTime, routineRealTime() + seconds, nullptr);
    }
    void await_resume() const noexcept {}
};
/// Waits for the end of the current frame (after rendering).
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routineSetWait(h.promise().task, h, WaitKind::EndOfFrame, 0, nullptr);
    }
    void await_resume() const noexcept {}
};
/// Waits one frame.
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routineSetWait(h.promise().task, h, WaitKind::NextFrame, 0, nullptr);
    }
    void await_resume() const noexcept {}
};
/// Waits until a condition holds; checked once per frame, from the next frame on.
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routineSetWait(h.promise().task, h, WaitKind::Until, 0, pred);
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitRealtime waitRealtime(float seconds) { return {seconds}; }
inline WaitEndOfFrame endOfFrame() { return {}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitUntil until(std::function<bool()> pred) { return {std::move(pred)}; }
inline WaitUntil whileTrue(std::function<bool()> pred) {
    return {[p = std::move(pred)] { return !p(); }};
}

}  // namespace te
