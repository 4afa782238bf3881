/*
 * Links coroutines to the RoutineTask they run for. Nested routines share one task, whose current
 * names the innermost one. Awaiting a wait records its kind and limit there, along with the frame
 * and step at which it began.
 */
#include "engine/core/routine.h"

#include "engine/core/routine_runner.h"
#include "engine/time/time.h"

namespace engine {
namespace {
void suspendOn(Routine::Handle h, RoutineWait wait, double until = 0.0) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    task->wait = wait;
    task->until = until;
    task->suspendedFrame = Time::frameCount();
    task->suspendedStep = Time::fixedStepCount();
}
}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    RoutineTask* task = p.task;
    // With an error stored, the parent is not resumed and finished stays unset, so an awaiting
    // routine cannot catch its child's exception.
    if (task && !task->error) {
        if (p.parent) {
            task->current = p.parent;
            return p.parent;
        }
        task->finished = true;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    if (task) task->error = std::current_exception();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    promise_type& child = handle_.promise();
    // Set before the child runs, so that its own waits and errors land on the same task.
    child.task = awaiting.promise().task;
    child.parent = awaiting;
    if (child.task) child.task->current = handle_;
    return handle_;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    // Stored as a point in time: 2.5 seconds asked for at time 10 gives 12.5.
    suspendOn(h, RoutineWait::Seconds, Time::time() + seconds);
}

void WaitUnscaledSeconds::await_suspend(Routine::Handle h) const noexcept {
    suspendOn(h, RoutineWait::UnscaledSeconds, Time::unscaledTime() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { suspendOn(h, RoutineWait::Frame); }

void NextFixedStep::await_suspend(Routine::Handle h) const noexcept { suspendOn(h, RoutineWait::FixedStep); }

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    suspendOn(h, RoutineWait::Until);
    if (RoutineTask* task = h.promise().task) task->predicate = predicate;
}

bool RoutineHandle::running() const { return id_ != 0 && RoutineRunner::global().running(id_); }

}  // namespace engine
