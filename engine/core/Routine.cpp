/*
 * Moves control between a routine and the child routines it awaits, and records in the shared
 * RoutineTask what a suspended routine waits for. A child takes over its parent's task when
 * awaited and hands control back at its end. Each transfer updates task->current, so the task
 * names the coroutine to resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    RoutineTask* t = p.task;
    // After a stop request the parent is not resumed, so a child that ended by an exception leaves
    // its callers suspended.
    if (p.continuation && t && !t->stopRequested) {
        t->current = p.continuation;
        return p.continuation;
    }
    if (t && !p.continuation) t->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        LogError("routine ended by an unknown exception");
    }
    if (task) task->stopRequested = true;
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineTask* t = parent.promise().task;
    child.promise().task = t;
    child.promise().continuation = parent;
    if (t) t->current = child;
    return child;
}

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> pred) {
    RoutineTask* t = h.promise().task;
    if (!t) return;
    TimeState& ts = Engine::Get().time();
    t->current = h;
    t->wait = kind;
    t->predicate = std::move(pred);
    switch (kind) {
        case WaitKind::FixedStep: t->stamp = ts.physicsSteps; break;
        case WaitKind::EndOfFrame: t->stamp = ts.endOfFramePasses; break;
        default: t->stamp = static_cast<std::uint64_t>(ts.frameCount); break;
    }
    // Waiting 2 seconds at ts.time 10 stores 12; the real-time wait does the same on the unscaled
    // clock.
    if (kind == WaitKind::Seconds) t->until = ts.time + seconds;
    if (kind == WaitKind::RealSeconds) t->until = ts.unscaledTime + seconds;
}
}  // namespace detail

}  // namespace engine
