#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/inbox.h"
#include "engine/core/object.h"

namespace engine {

class PhysicsWorld;
class TweenManager;
class SceneManager;

// Hooks for systems outside the core (rendering, animation, audio, input).
class IFrameListener {
public:
    virtual ~IFrameListener() = default;
    // Before the frame's physics steps and updates (input, animation parameters).
    virtual void onFrameBegin() {}
    // After late update: animation advance, camera, drawing.
    virtual void onFrameEnd() {}
    // Listeners run in ascending order, then in the order they were added: a system whose
    // state others read at the frame's start (the input devices) goes first.
    virtual int frameOrder() const { return 0; }
};

// The running game world: the scene tree, the lifecycle, the frame loop.
// One runtime is current at a time; tests make their own.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static Runtime* currentOrNull();

    // A new active entity under `parent` (nullptr: the scene root).
    Entity* createEntity(std::string name, Entity* parent = nullptr);
    // Places a hierarchy that was built detached (from scene data) and runs its lifecycle.
    Entity* adopt(std::unique_ptr<Entity> built, Entity* parent = nullptr);
    // A copy of a template (assets/templates/<name>.json) named "<name>(Clone)".
    Entity* instantiate(const std::string& templateName, Entity* parent = nullptr);

    // Destruction happens at the end of the frame; the entity keeps working until then.
    void destroy(Entity* entity);
    void destroy(Component* component);
    // At once, with the disable and destroy callbacks.
    void destroyImmediate(Entity* entity);

    Entity* find(const std::string& nameOrPath) const;
    Entity* findWithTag(const std::string& tag) const;
    std::vector<Entity*> findAllWithTag(const std::string& tag) const;
    const std::vector<std::unique_ptr<Entity>>& roots() const { return roots_; }

    // One frame of `unscaledDelta` seconds: scene loads, frame-begin listeners, the inbox,
    // physics steps on the fixed step, updates, routines, tweens, late updates, frame-end
    // listeners, then deferred destruction.
    void stepFrame(float unscaledDelta);
    // Frames at the fixed step (headless and tests).
    void runFrames(int frames);

    PhysicsWorld& physics() { return *physics_; }
    TweenManager& tweens() { return *tweens_; }
    SceneManager& scenes() { return *scenes_; }
    /// Callbacks for the main thread, drained once per frame (see Inbox).
    Inbox& inbox() { return *inbox_; }
    /// The inbox as another thread keeps it: it can be held past the runtime's end, and then
    /// no longer locks (what would have been posted is dropped). Take it on the main thread.
    std::weak_ptr<Inbox> inboxHandle() const { return inbox_; }

    void addFrameListener(IFrameListener* listener);
    void removeFrameListener(IFrameListener* listener);

    // Unloads everything but persistent entities (used by scene loads).
    void unloadScene();
    std::size_t liveComponentCount() const;

private:
    friend class Entity;
    friend class Component;

    void registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void activate(Entity& root);
    void deactivate(Entity& root);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void queueStart(Component& c);
    void processStarts();
    void runPhase(int phase, void (Component::*callback)(), const char* name);
    void fixedStep();
    void finishFrame();
    void destroyNow(Entity& entity);
    void detach(Entity& entity, std::unique_ptr<Entity>& owner);
    std::unique_ptr<Entity> take(Entity& entity);
    void placeUnder(std::unique_ptr<Entity> entity, Entity* parent, int index = -1);

    std::vector<std::unique_ptr<Entity>> roots_;
    std::vector<Component*> live_;
    // The live components that use each per-frame callback, in registration order.
    std::vector<Component*> phaseLists_[kComponentPhaseCount];
    bool liveHasHoles_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Entity>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<IFrameListener*> listeners_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<SceneManager> scenes_;
    std::shared_ptr<Inbox> inbox_;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
