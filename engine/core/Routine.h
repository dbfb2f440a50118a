/*
 * Defines the coroutine type for timed sequences, the record kept for a started one, and the
 * awaitables that suspend it. A Routine starts suspended and owns its coroutine frame until
 * release() gives the handle away. Awaiting a child passes the parent's RoutineTask down and runs
 * the child at once. Awaiting one of the wait types stores its condition in that task through
 * detail::SetWait and returns control to whoever resumed the routine.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;
struct RoutineTask;

// A timed sequence: a C++20 coroutine owned by the component that started it. It resumes only at
// the engine's frame points. `co_await` of another Routine runs it to its end as a child step.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        // Returns the handle to run next, so control passes to the parent without growing the
        // stack.
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        // ChildAwaiter copies the parent's pointer here. While it is null, SetWait records
        // nothing.
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so done() can still be asked and the owner
        // must destroy it.
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    struct ChildAwaiter {
        Handle child;
        // An empty or finished child is skipped, since resuming either would be undefined
        // behaviour.
        bool await_ready() { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent);
        void await_resume() {}
    };

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    ChildAwaiter operator co_await() & { return ChildAwaiter{_h}; }
    // The awaiter does not own the handle. A temporary Routine lives in the parent's frame until
    // the whole co_await expression ends, so the child's frame lasts for its run.
    ChildAwaiter operator co_await() && { return ChildAwaiter{_h}; }

    // The caller takes over the duty to destroy the frame.
    Handle release() { return std::exchange(_h, {}); }
    bool valid() const { return static_cast<bool>(_h); }

private:
    Handle _h;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, While };

// The scheduler's record of one started routine (the root and whichever child runs now).
struct RoutineTask {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    // A deadline on ts.time for Seconds and on ts.unscaledTime for RealSeconds; other waits leave
    // the old value.
    double until = 0;
    // The counter read when the wait began: physics steps for FixedStep, end-of-frame passes for
    // EndOfFrame, otherwise the frame count.
    std::uint64_t stamp = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double seconds = 0, std::function<bool()> pred = {});
}

// Awaitables.
struct WaitSeconds {  // scaled time
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Seconds, seconds); }
    void await_resume() const {}
};
struct WaitRealSeconds {  // unscaled time
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::RealSeconds, seconds); }
    void await_resume() const {}
};
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::NextFrame); }
    void await_resume() const {}
};
struct NextFixedStep {  // resumes after the next physics step's callbacks
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::FixedStep); }
    void await_resume() const {}
};
struct EndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame); }
    void await_resume() const {}
};
struct WaitUntil {  // checked once a frame after Update, from the next frame on
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Until, 0, predicate); }
    void await_resume() const {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::While, 0, predicate); }
    void await_resume() const {}
};

}  // namespace engine
