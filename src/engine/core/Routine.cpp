/*
 * Links coroutines to the scheduler's RoutineTask: awaitables record there what to wait for and
 * which innermost handle the scene resumes. Nested routines share one task, with control passing
 * down on await and back to the parent at the end.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineTask.h"
#include "engine/core/Time.h"

namespace te {

void routineSetWait(RoutineTask* task, std::coroutine_handle<> current, WaitKind kind, double until,
                    std::function<bool()> pred) {
    if (!task) return;
    task->current = current;
    task->wait = kind;
    task->until = until;
    task->pred = std::move(pred);
    // runRoutines skips non-EndOfFrame waits stamped with the current frame, so even wait(0)
    // resumes a frame later.
    task->suspendedFrame = Time::frameCount();
}

double routineGameTime() { return Time::timeAsDouble(); }
double routineRealTime() { return Time::realtimeAsDouble(); }

void Routine::promise_type::unhandled_exception() {
    if (task && !task->error) task->error = std::current_exception();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.task) p.task->current = p.parent;
        return p.parent;  // continue the awaiting routine at once
    }
    // With no parent, control returns to resumeTask, which sees top.done() and marks the task
    // dead.
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    // Null after release(), when RoutineTask destroys the frame instead.
    if (m_handle) m_handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = m_handle.promise();
    child.task = parent.promise().task;
    child.parent = parent;
    if (child.task) child.task->current = m_handle;
    return m_handle;  // start the nested routine now
}

}  // namespace te
