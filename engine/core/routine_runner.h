#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

enum class RoutineWait { None, Seconds, UnscaledSeconds, Frame, FixedStep, Until };

struct RoutineTask {
    std::uint64_t id = 0;
    ObjectId owner;          // empty for global routines
    std::string ownerName;   // for error messages; empty: told from the owning component
    Routine::Handle root;
    std::coroutine_handle<> current;
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;
    std::function<bool()> predicate;
    std::uint64_t suspendedFrame = 0;
    std::uint64_t suspendedStep = 0;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    std::exception_ptr error;
};

// Runs every routine. Global routines (no owner) survive scene loads.
class RoutineRunner {
public:
    ~RoutineRunner();

    std::uint64_t start(Routine routine, ObjectId owner, std::string ownerName);
    void stop(std::uint64_t id);
    void stopAllOwnedBy(ObjectId owner);
    bool running(std::uint64_t id) const;

    // Resumes routines waiting for a frame (or whose time has come). Called once per frame.
    void tickFrame();
    // Resumes routines waiting for the physics step that just ran.
    void tickFixedStep();

    std::size_t count() const { return tasks_.size(); }
    void clear();

    static RoutineRunner& global();

private:
    void resume(RoutineTask& task);
    void sweep();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

// A routine owned by no component: it survives scene loads and ends only by itself or
// when stopped through its handle.
RoutineHandle startGlobalRoutine(Routine routine);
void stopGlobalRoutine(RoutineHandle& handle);

}  // namespace engine
