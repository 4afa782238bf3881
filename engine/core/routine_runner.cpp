/*
 * Keeps started coroutines as tasks and resumes them once what they wait for has come. start runs
 * a routine at once up to its first wait; from then on tickFrame serves frame, time and predicate
 * waits, and tickFixedStep serves physics-step waits. Stopping marks a task, and sweep destroys
 * its frame and drops it from the list. depth_ is above zero while a tick or a resume is under way
 * and holds sweep back, so a routine can stop itself or a sibling without freeing a frame that is
 * still on the call stack.
 */
#include "engine/core/routine_runner.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"

namespace engine {
namespace {
// Tolerance for clock comparisons: a wait of 0.5 s at 60 frames a second ends on frame 30,
// not frame 31 because of float rounding in the accumulated clock.
constexpr double kClockEpsilon = 1e-7;

// Rethrowing is the way to reach the message inside an exception_ptr. The pointer must not be
// null, and resume calls this just when task.error is set.
std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}
// Who ran a failed routine, for the message: the name given at its start, else the owning
// component as it is now (worked out only when something failed, so starts cost nothing).
std::string ownerOf(const RoutineTask& task) {
    if (!task.ownerName.empty()) return task.ownerName;
    if (const auto* c = dynamic_cast<const Component*>(Object::lookup(task.owner))) {
        return c->typeName() + " on " + (c->entityPtr() ? c->entityPtr()->path() : std::string("?"));
    }
    return "?";
}
}  // namespace

RoutineRunner& RoutineRunner::global() {
    static RoutineRunner runner;
    return runner;
}

RoutineRunner::~RoutineRunner() { clear(); }

void RoutineRunner::clear() {
    // Tasks hold plain handles that free nothing by themselves, so the frames have to be destroyed
    // before the list is cleared.
    for (auto& t : tasks_) {
        if (t->root) t->root.destroy();
    }
    tasks_.clear();
}

std::uint64_t RoutineRunner::start(Routine routine, ObjectId owner, std::string ownerName) {
    if (!routine.valid()) return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->owner = owner;
    task->ownerName = std::move(ownerName);
    task->root = routine.release();
    task->root.promise().task = task.get();
    task->current = task->root;
    // Stays valid if the routine starts others and the vector grows, since the vector holds
    // pointers to tasks. The id is still copied below, because sweep may erase a task that ended
    // without waiting.
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    const std::uint64_t id = ref.id;
    resume(ref);
    sweep();
    return id;
}

void RoutineRunner::resume(RoutineTask& task) {
    if (task.stopped || task.finished || task.error) return;
    // The old wait is cleared before resuming, because the next co_await records its own during
    // the call and clearing afterwards would wipe it.
    task.wait = RoutineWait::None;
    task.predicate = nullptr;
    task.running = true;
    ++depth_;
    // current starts as root but can be a nested routine; resuming root instead would wake the
    // outer one too early.
    task.current.resume();
    --depth_;
    task.running = false;
    if (task.error) {
        Log::error("Routine of " + ownerOf(task) + " failed: " + describe(task.error));
        task.stopped = true;
    }
}

void RoutineRunner::sweep() {
    if (depth_ > 0) return;  // never destroy frames while one of them is running
    auto dead = [](const std::unique_ptr<RoutineTask>& t) { return t->finished || t->stopped; };
    for (auto& t : tasks_) {
        if (dead(t) && t->root) {
            t->root.destroy();
            t->root = {};
        }
    }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), dead), tasks_.end());
}

void RoutineRunner::stop(std::uint64_t id) {
    if (id == 0) return;
    for (auto& t : tasks_) {
        if (t->id == id) t->stopped = true;
    }
    sweep();
}

void RoutineRunner::stopAllOwnedBy(ObjectId owner) {
    // Global routines have an empty owner, so without this test an empty id would stop them all.
    if (owner.empty()) return;
    for (auto& t : tasks_) {
        if (t->owner == owner) t->stopped = true;
    }
    sweep();
}

bool RoutineRunner::running(std::uint64_t id) const {
    for (const auto& t : tasks_) {
        if (t->id == id) return !t->finished && !t->stopped;
    }
    return false;
}

void RoutineRunner::tickFrame() {
    const std::uint64_t frame = Time::frameCount();
    ++depth_;
    // Index loop: routines started while ticking are appended and wait for the next frame.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count && i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        // A task that suspended in this frame waits for a later one: with suspendedFrame 12 it is
        // passed over in frame 12 and looked at from 13 on.
        if (t.stopped || t.finished || t.suspendedFrame >= frame) continue;
        bool ready = false;
        switch (t.wait) {
            case RoutineWait::Frame: ready = true; break;
            case RoutineWait::Seconds: ready = Time::time() + kClockEpsilon >= t.until; break;
            case RoutineWait::UnscaledSeconds: ready = Time::unscaledTime() + kClockEpsilon >= t.until; break;
            case RoutineWait::Until: {
                try {
                    ready = !t.predicate || t.predicate();
                } catch (const std::exception& e) {
                    Log::error("Routine of " + ownerOf(t) + " failed: " + e.what());
                    // The routine's body does not see an exception from its predicate; the task
                    // ends here and the closing sweep frees it.
                    t.stopped = true;
                }
                break;
            }
            case RoutineWait::None:
            case RoutineWait::FixedStep: break;
        }
        if (ready) resume(t);
    }
    --depth_;
    sweep();
}

void RoutineRunner::tickFixedStep() {
    const std::uint64_t step = Time::fixedStepCount();
    ++depth_;
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count && i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.stopped || t.finished || t.wait != RoutineWait::FixedStep || t.suspendedStep >= step) continue;
        resume(t);
    }
    --depth_;
    sweep();
}

RoutineHandle startGlobalRoutine(Routine routine) {
    return RoutineHandle(RoutineRunner::global().start(std::move(routine), {}, "global routine"));
}

void stopGlobalRoutine(RoutineHandle& handle) {
    RoutineRunner::global().stop(handle.id());
    handle.reset();
}

}  // namespace engine
