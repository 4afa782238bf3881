#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Entity;
class FieldReader;
struct Contact2D;

// The per-frame callbacks, as bits: the runtime calls each only on components whose type
// overrides it, so the many components without an update cost nothing per frame.
enum ComponentPhase : std::uint8_t {
    kFixedUpdatePhase = 1,
    kUpdatePhase = 2,
    kLateUpdatePhase = 4,
    kEveryPhase = kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase,
};
constexpr int kComponentPhaseCount = 3;

// Base of everything attached to an entity. The engine calls the lifecycle callbacks
// in a fixed order: created, enabled, start (once, before the first update or physics
// step), then each frame physics step(s), update, late update; disabled and destroyed at
// the end. Each callback runs inside an error boundary: a failure is logged and ends
// only that callback.
class Component : public Object {
public:
    ~Component() override;

    Entity& entity() const { return *entity_; }
    Entity* entityPtr() const { return entity_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its entity active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The type name under which the component is registered (for messages and scene data).
    const std::string& typeName() const { return typeName_; }

    // Starts a routine owned by this component. It runs at once up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

    // Scene-data fields; called when the component is made from a scene or template,
    // and again for each override.
    virtual void read(FieldReader&) {}

    // On each component of a scene loaded by name, once the whole scene is built and before it
    // replaces the current one; nothing of the new scene runs yet. Throwing refuses the load:
    // the current scene keeps running and the load reports the reason.
    virtual void onSceneBuilt() {}

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    virtual void onTriggerEnter(const Contact2D&) {}
    virtual void onTriggerStay(const Contact2D&) {}
    virtual void onTriggerExit(const Contact2D&) {}
    virtual void onCollisionEnter(const Contact2D&) {}
    virtual void onCollisionStay(const Contact2D&) {}
    virtual void onCollisionExit(const Contact2D&) {}

    // Called by the animation system for events placed on clip frames.
    virtual bool onAnimationEvent(const std::string& /*method*/) { return false; }

    // The per-frame callbacks type T overrides (itself or through a base between it and Component).
    template <class T>
    static constexpr std::uint8_t phasesOf() {
        using Callback = void (Component::*)();
        return static_cast<std::uint8_t>((std::is_same_v<decltype(&T::onFixedUpdate), Callback> ? 0 : kFixedUpdatePhase) |
                                         (std::is_same_v<decltype(&T::onUpdate), Callback> ? 0 : kUpdatePhase) |
                                         (std::is_same_v<decltype(&T::onLateUpdate), Callback> ? 0 : kLateUpdatePhase));
    }
    // Set by whoever makes the component knowing its type, before it is attached; a component
    // made otherwise gets every callback.
    void usePhases(std::uint8_t phases) {
        if (runtimeIndex_ == static_cast<std::size_t>(-1)) phases_ = phases;
    }

private:
    friend class Entity;
    friend class Runtime;
    friend class SceneBuilder;

    Entity* entity_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;  // onEnable has run more recently than onDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    std::size_t runtimeIndex_ = static_cast<std::size_t>(-1);
    std::uint8_t phases_ = kEveryPhase;
    std::size_t phaseIndex_[kComponentPhaseCount] = {};
};

}  // namespace engine
