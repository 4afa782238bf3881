#include "engine/core/component.h"

#include "engine/core/entity.h"
#include "engine/core/routine_runner.h"
#include "engine/core/runtime.h"

namespace engine {

Component::~Component() {
    RoutineRunner::global().stopAllOwnedBy(objectId());
    if (runtimeIndex_ != static_cast<std::size_t>(-1)) {
        if (Runtime* rt = Runtime::currentOrNull()) rt->unregisterComponent(this);
    }
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Runtime* rt = Runtime::currentOrNull();
    if (!rt || !entity_ || !entity_->activeInHierarchy()) return;
    if (enabled) {
        rt->enableComponent(*this);
    } else {
        rt->disableComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && entity_ && entity_->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine routine) {
    // Routines belong to active entities: deactivation stops them, so none may start on an inactive one.
    if (destroyed_ || !entity_ || !entity_->activeInHierarchy()) return {};
    // The failure message names the component and where it is then: nothing is built per start.
    return RoutineHandle(RoutineRunner::global().start(std::move(routine), objectId(), std::string()));
}

void Component::stopRoutine(RoutineHandle& handle) {
    RoutineRunner::global().stop(handle.id());
    handle.reset();
}

void Component::stopAllRoutines() { RoutineRunner::global().stopAllOwnedBy(objectId()); }

}  // namespace engine
