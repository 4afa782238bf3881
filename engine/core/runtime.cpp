/*
 * Runs the game world: it owns the entity tree, takes components through their callbacks and
 * drives the frame. Entities enter through adopt, which places them, works out whether they are
 * active and enables their components; onStart then waits in a queue for processStarts. roots_ and
 * the children lists own the objects, while live_ and phaseLists_ hold bare pointers whose slots
 * are nulled on removal and closed up in finishFrame, so loops by index stay valid while callbacks
 * change the world. Deferred destruction is queued during the frame and carried out at its end.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/error_boundary.h"
#include "engine/core/routine_runner.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_library.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {
// Returns a reference to the pointer itself, so the constructor and destructor can assign the
// current runtime through it.
Runtime*& currentSlot() {
    static Runtime* current = nullptr;
    return current;
}
constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

std::string where(const Component& c) { return c.typeName() + " on " + c.entity().path(); }
}  // namespace

Runtime::Runtime() {
    // Runtimes nest like a stack: each remembers the one before and puts it back when destroyed,
    // so they must be destroyed in the reverse order of their making.
    previous_ = currentSlot();
    currentSlot() = this;
    physics_ = std::make_unique<PhysicsWorld>();
    tweens_ = std::make_unique<TweenManager>();
    scenes_ = std::make_unique<SceneManager>(*this);
    inbox_ = std::make_shared<Inbox>();
}

Runtime::~Runtime() {
    // Everything is torn down with its callbacks while the subsystems still exist.
    while (!roots_.empty()) destroyNow(*roots_.back());
    // Callbacks still waiting are dropped, never run: what they were for has gone.
    inbox_.reset();
    // Ownerless routines end here too, before the tweens, scenes and physics go, because
    // destroying a frame runs the destructors of its locals.
    RoutineRunner::global().clear();
    tweens_.reset();
    scenes_.reset();
    physics_.reset();
    currentSlot() = previous_;
}

Runtime& Runtime::current() {
    if (!currentSlot()) throw std::logic_error("no engine runtime");
    return *currentSlot();
}

Runtime* Runtime::currentOrNull() { return currentSlot(); }

Entity* Runtime::createEntity(std::string name, Entity* parent) {
    return adopt(std::make_unique<Entity>(std::move(name)), parent);
}

Entity* Runtime::adopt(std::unique_ptr<Entity> built, Entity* parent) {
    Entity* raw = built.get();
    placeUnder(std::move(built), parent);
    // Needs the parent link set by placeUnder. Under an inactive parent nothing is activated, so
    // onCreate waits until the branch becomes active.
    raw->refreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    if (raw->activeInHierarchy_) activate(*raw);
    return raw;
}

Entity* Runtime::instantiate(const std::string& templateName, Entity* parent) {
    std::unique_ptr<Entity> built = TemplateLibrary::build(templateName);
    // Renamed before adopt, so the lifecycle callbacks already see the clone's name.
    built->setName(templateName + "(Clone)");
    return adopt(std::move(built), parent);
}

void Runtime::placeUnder(std::unique_ptr<Entity> entity, Entity* parent, int index) {
    Entity* raw = entity.get();
    raw->parent_ = parent;
    raw->markTransformChanged();
    auto& list = parent ? parent->children_ : roots_;
    raw->inWorld_ = parent == nullptr;
    // A negative index, or one at or past the end, appends. With three siblings, index 1 puts the
    // entity before the old second one, and index 3 puts it last.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        list.push_back(std::move(entity));
    } else {
        list.insert(list.begin() + index, std::move(entity));
    }
}

std::unique_ptr<Entity> Runtime::take(Entity& entity) {
    auto& list = entity.parent_ ? entity.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == &entity; });
    if (it == list.end()) throw std::logic_error("entity not in the scene tree: " + entity.path());
    // Ownership is moved out before the slot is erased; erasing first would destroy the entity.
    std::unique_ptr<Entity> owned = std::move(*it);
    list.erase(it);
    entity.parent_ = nullptr;
    entity.inWorld_ = false;
    entity.markTransformChanged();
    return owned;
}

void Runtime::registerComponent(Component* c) {
    if (c->runtimeIndex_ != kNoIndex) return;
    c->runtimeIndex_ = live_.size();
    live_.push_back(c);
    for (int phase = 0; phase < kComponentPhaseCount; ++phase) {
        // Bit n of phases_ asks for phase n, as numbered in the runPhase calls. A value of 5 has
        // bits 0 and 2 set, so the component gets onFixedUpdate and onLateUpdate but not onUpdate.
        if ((c->phases_ & (1u << phase)) == 0) continue;
        c->phaseIndex_[phase] = phaseLists_[phase].size();
        phaseLists_[phase].push_back(c);
    }
}

void Runtime::unregisterComponent(Component* c) {
    if (c->runtimeIndex_ == kNoIndex) return;
    if (c->runtimeIndex_ < live_.size() && live_[c->runtimeIndex_] == c) {
        // The slot is nulled rather than erased, so a phase loop in progress neither skips nor
        // repeats a neighbour. liveHasHoles_ tells finishFrame to compact the phase lists as well
        // as this one.
        live_[c->runtimeIndex_] = nullptr;
        liveHasHoles_ = true;
    }
    for (int phase = 0; phase < kComponentPhaseCount; ++phase) {
        auto& list = phaseLists_[phase];
        if ((c->phases_ & (1u << phase)) && c->phaseIndex_[phase] < list.size() && list[c->phaseIndex_[phase]] == c) {
            list[c->phaseIndex_[phase]] = nullptr;
        }
    }
    c->runtimeIndex_ = kNoIndex;
}

// Disabled components count too, since registration lasts from creation to destruction.
std::size_t Runtime::liveComponentCount() const {
    return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](Component* c) { return c; }));
}

void Runtime::enableComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.created_) {
        // onCreate runs once, even for a component with enabled_ false. The flag is set first, so
        // a nested call from the callback does not create it again.
        c.created_ = true;
        registerComponent(&c);
        guardedAt("onCreate", [&] { return where(c); }, [&] { c.onCreate(); });
    }
    // Tested after onCreate, which may itself have disabled or destroyed the component or
    // deactivated its entity.
    if (c.enabled_ && !c.enabledCalled_ && c.entity_->activeInHierarchy_ && !c.destroyed_) {
        c.enabledCalled_ = true;
        guardedAt("onEnable", [&] { return where(c); }, [&] { c.onEnable(); });
        queueStart(c);
    }
}

void Runtime::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    // enabledCalled_ pairs the two callbacks: onDisable runs just for a component whose onEnable
    // was called, and once per enabling.
    c.enabledCalled_ = false;
    guardedAt("onDisable", [&] { return where(c); }, [&] { c.onDisable(); });
}

void Runtime::queueStart(Component& c) {
    // A started component is not queued again when it is re-enabled, and startQueued_ keeps
    // duplicates out of the queue.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void Runtime::activate(Entity& root) {
    // The subtree is gathered as Refs up front, because callbacks may destroy entities further
    // along; those then come back null and are skipped.
    std::vector<Ref<Entity>> subtree;
    root.collectSubtree(subtree);
    for (auto& ref : subtree) {
        Entity* e = ref.get();
        if (!e || !e->activeInHierarchy_) continue;
        // Index loop: callbacks may add components, which enable themselves.
        for (std::size_t i = 0; i < e->components_.size(); ++i) {
            if (!e->activeInHierarchy_) break;
            enableComponent(*e->components_[i]);
        }
    }
}

void Runtime::deactivate(Entity& root) {
    std::vector<Ref<Entity>> subtree;
    root.collectSubtree(subtree);
    for (auto& ref : subtree) {
        Entity* e = ref.get();
        // The caller must have refreshed activeInHierarchy_ beforehand, as entities still marked
        // active are passed over.
        if (!e || e->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < e->components_.size(); ++i) {
            Component& c = *e->components_[i];
            disableComponent(c);
            // Done after onDisable, so a routine started in that callback is stopped as well.
            RoutineRunner::global().stopAllOwnedBy(c.objectId());
        }
    }
}

void Runtime::processStarts() {
    // The size is read on each pass, so components queued by an onStart callback are started in
    // this same call.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before the callback, so disabling and re-enabling the component inside onStart does
        // not queue it again.
        c->started_ = true;
        c->startQueued_ = false;
        guardedAt("onStart", [&] { return where(*c); }, [&] { c->onStart(); });
    }
    std::erase_if(startQueue_, [](const Ref<Component>& r) {
        Component* c = r.get();
        if (c && !c->started_ && !c->isActiveAndEnabled()) {
            return false;  // waits until it is enabled
        }
        if (c) c->startQueued_ = false;
        return true;
    });
}

void Runtime::runPhase(int phase, void (Component::*callback)(), const char* name) {
    const std::vector<Component*>& list = phaseLists_[phase];
    // Index loop: callbacks may register components (which have not started, so are skipped).
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->entity_->activeInHierarchy_) continue;
        // A throwing callback is logged and the loop goes on, so one failing component does not
        // cost the others their turn.
        try {
            (c->*callback)();
        } catch (const std::exception& e) {
            Log::error(std::string(name) + " failed in " + where(*c) + ": " + e.what());
        } catch (...) {
            Log::error(std::string(name) + " failed in " + where(*c) + ": unknown error");
        }
    }
}

void Runtime::fixedStep() {
    Time::State& t = Time::state();
    t.inFixedStep = true;
    // Raised before the step's work, because tickFixedStep resumes a routine just when its
    // suspendedStep is below this count.
    ++t.fixedStepCount;
    t.fixedTime += Time::kFixedDeltaTime;
    processStarts();
    runPhase(0, &Component::onFixedUpdate, "onFixedUpdate");
    // Physics runs after onFixedUpdate, so changes made there count in this step, and before the
    // routines, which then see its result.
    physics_->step(Time::kFixedDeltaTime);
    RoutineRunner::global().tickFixedStep();
    t.inFixedStep = false;
}

void Runtime::stepFrame(float unscaledDelta) {
    Time::State& t = Time::state();
    t.unscaledDeltaTime = unscaledDelta;
    // At time scale 0 the scaled clock and the accumulator stand still, while frameCount and
    // unscaledTime move on, so frame and unscaled waits still end.
    t.deltaTime = unscaledDelta * t.timeScale;
    ++t.frameCount;
    t.time += t.deltaTime;
    t.unscaledTime += unscaledDelta;

    scenes_->update();
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->onFrameBegin();
    inbox_->drain();
    processStarts();

    t.accumulator += t.deltaTime;
    int steps = 0;
    // Whole steps are taken and the rest is carried over. If the step were 0.02 s, a 0.05 s frame
    // with an empty accumulator would run two and keep 0.01. The 1e-9 absorbs rounding that would
    // otherwise delay a due step.
    while (t.accumulator + 1e-9 >= Time::kFixedDeltaTime && steps < Time::kMaxFixedStepsPerFrame) {
        fixedStep();
        t.accumulator -= Time::kFixedDeltaTime;
        ++steps;
    }
    if (steps == Time::kMaxFixedStepsPerFrame && t.accumulator > Time::kFixedDeltaTime) {
        t.accumulator = 0.0;  // too far behind: drop the backlog instead of spiralling
    }

    // Needed besides the call in fixedStep, for components that physics or step routines have just
    // enabled. One first enabled during onUpdate waits for the next frame.
    processStarts();
    runPhase(1, &Component::onUpdate, "onUpdate");
    RoutineRunner::global().tickFrame();
    tweens_->update(t.deltaTime, unscaledDelta);
    runPhase(2, &Component::onLateUpdate, "onLateUpdate");
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->onFrameEnd();
    // Comes last, so late updates and frame-end listeners still find entities that were queued for
    // destruction.
    finishFrame();
}

void Runtime::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) stepFrame(Time::kFixedDeltaTime);
}

void Runtime::destroy(Entity* entity) {
    if (!entity || entity->destroyQueued_) return;
    entity->destroyQueued_ = true;
    destroyQueue_.emplace_back(entity);
}

void Runtime::destroy(Component* component) {
    // A component may be queued twice; by the second entry it has gone or is marked destroyed, and
    // finishFrame skips it.
    if (!component || component->destroyed_) return;
    componentDestroyQueue_.emplace_back(component);
}

void Runtime::destroyImmediate(Entity* entity) {
    if (entity) destroyNow(*entity);
}

void Runtime::destroyNow(Entity& entity) {
    std::vector<Ref<Entity>> subtree;
    entity.collectSubtree(subtree);
    // Disable callbacks as if deactivated, then destroy callbacks, then free.
    for (auto& ref : subtree) {
        Entity* e = ref.get();
        if (!e) continue;
        for (std::size_t i = 0; i < e->components_.size(); ++i) disableComponent(*e->components_[i]);
    }
    for (auto& ref : subtree) {
        Entity* e = ref.get();
        if (!e) continue;
        for (std::size_t i = 0; i < e->components_.size(); ++i) {
            Component& c = *e->components_[i];
            if (c.destroyed_) continue;
            // Marked before the callbacks, so destroying it again from inside them does not run
            // onDestroy twice.
            c.destroyed_ = true;
            RoutineRunner::global().stopAllOwnedBy(c.objectId());
            // Components that were never activated had no onCreate, so they get no onDestroy
            // either.
            if (c.created_) guardedAt("onDestroy", [&] { return where(c); }, [&] { c.onDestroy(); });
            unregisterComponent(&c);
        }
    }
    if (Object::alive(entity.objectId())) {
        std::unique_ptr<Entity> owned = take(entity);
        owned.reset();
    }
}

void Runtime::finishFrame() {
    // Destroys requested during destruction callbacks are handled in the same pass.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        Component* c = componentDestroyQueue_[i].get();
        if (!c || c->destroyed_) continue;
        disableComponent(*c);
        c->destroyed_ = true;
        RoutineRunner::global().stopAllOwnedBy(c->objectId());
        if (c->created_) guardedAt("onDestroy", [&] { return where(*c); }, [&] { c->onDestroy(); });
        unregisterComponent(c);
        Entity& owner = c->entity();
        std::erase_if(owner.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    componentDestroyQueue_.clear();
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (Entity* e = destroyQueue_[i].get()) destroyNow(*e);
    }
    destroyQueue_.clear();
    if (liveHasHoles_) {
        std::erase(live_, nullptr);
        // Stored indices must follow the compacted slots: when [A, null, B] becomes [A, B], B's
        // index goes from 2 to 1. A stale index would make unregisterComponent miss the slot and
        // leave a dangling pointer.
        for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->runtimeIndex_ = i;
        for (int phase = 0; phase < kComponentPhaseCount; ++phase) {
            auto& list = phaseLists_[phase];
            std::erase(list, nullptr);
            for (std::size_t i = 0; i < list.size(); ++i) list[i]->phaseIndex_[phase] = i;
        }
        liveHasHoles_ = false;
    }
}

void Runtime::unloadScene() {
    // Goes backwards so that removing a root does not shift those still to visit. The bound is
    // tested again because destroy callbacks may remove further roots.
    for (std::size_t i = roots_.size(); i-- > 0;) {
        if (i < roots_.size() && !roots_[i]->persistent_) destroyNow(*roots_[i]);
    }
}

Entity* Runtime::find(const std::string& nameOrPath) const {
    // For "a/b/c" a root named "a" is asked for "b/c", and a later root of the same name is tried
    // if that fails. A plain name prefers a root over a deeper entity; a path has to begin at a
    // root.
    const std::size_t slash = nameOrPath.find('/');
    const std::string first = nameOrPath.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name_ != first) continue;
        if (slash == std::string::npos) return r.get();
        if (Entity* e = r->find(nameOrPath.substr(slash + 1))) return e;
    }
    if (slash == std::string::npos) {
        for (const auto& r : roots_) {
            if (Entity* e = r->findInDescendants(nameOrPath)) return e;
        }
    }
    return nullptr;
}

namespace {
void collectTagged(const Entity& e, const std::string& tag, std::vector<Entity*>& out) {
    // Parents come before their children and roots keep their order, so findWithTag returns the
    // first active match in that order.
    if (e.tag() == tag && e.activeInHierarchy()) out.push_back(const_cast<Entity*>(&e));
    for (const auto& c : e.children()) collectTagged(*c, tag, out);
}
}  // namespace

Entity* Runtime::findWithTag(const std::string& tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Entity*> Runtime::findAllWithTag(const std::string& tag) const {
    std::vector<Entity*> out;
    for (const auto& r : roots_) collectTagged(*r, tag, out);
    return out;
}

void Runtime::addFrameListener(IFrameListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    // upper_bound puts a newcomer after those of equal order: adding 0 to orders -1, 0, 5 inserts
    // it before the 5. Sorting happens just on insertion, so frameOrder must not change while a
    // listener is in the list.
    const auto after = std::upper_bound(listeners_.begin(), listeners_.end(), listener,
                                        [](const IFrameListener* a, const IFrameListener* b) {
                                            return a->frameOrder() < b->frameOrder();
                                        });
    listeners_.insert(after, listener);
}

// The list does not own its listeners, so one must be removed before it is destroyed. Removing one
// that is not listed does nothing.
void Runtime::removeFrameListener(IFrameListener* listener) { std::erase(listeners_, listener); }

}  // namespace engine
