/*
 * Plays sprite clips as a state machine whose states, transitions and parameters come from a
 * shared, read-only controller. Each late update moves the time on, fires the events of the frames
 * passed, then either takes one transition or shows the current frame on the entity's sprite
 * target. Parameter values live by name in values_, and byIndex_ points into them in the
 * controller's order, so it must be rebuilt whenever the controller changes. Event handlers may
 * call back in here or destroy the animator, so code that runs after them first checks a Ref to
 * itself and the entries_ counter.
 */
#include "engine/animation/animator.h"

#include <cmath>
#include <vector>

#include "engine/animation/sprite_target.h"
#include "engine/core/entity.h"
#include "engine/core/error_boundary.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/time/time.h"

namespace engine {
namespace {
// Time steps of 1/60 s add up to frame boundaries only approximately.
constexpr double kFrameEpsilon = 1e-6;

// A static string, so that the getters can return a reference even when there is no state.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

const char* parameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
}  // namespace

void Animator::read(FieldReader& reader) {
    reader.field("controller", controller);
    reader.field("speed", speed);
    reader.field("unscaledTime", unscaledTime);
}

// Only triggers are cleared; bools and floats keep the values they had before the entity was
// disabled.
void Animator::onEnable() {
    // A reactivated entity (a pooled effect, an enemy) plays from its default state again.
    for (auto& [name, v] : values_) {
        if (v.type == AnimatorParameterType::Trigger) v.flag = false;
    }
    if (ensureController()) enterState(controller_->defaultState());
}

void Animator::onLateUpdate() { advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

// Loads when the controller name differs from the one last loaded, so a changed name takes effect
// at the next onEnable or play. While a controller is present, advance does not come here and
// keeps using it.
bool Animator::ensureController() {
    if (controller.empty()) return false;
    if (controller_ && loadedName_ == controller) return true;
    return setController(controller);
}

bool Animator::setController(const std::string& name) {
    auto loaded = AnimatorController::load(name);
    if (!loaded) {
        loadedName_ = name;  // AnimatorController::load has reported it; do not retry every frame
        return false;
    }
    setController(std::move(loaded));
    return true;
}

// Setting the controller already in use does nothing, so the running state is not restarted.
void Animator::setController(std::shared_ptr<const AnimatorController> controllerData) {
    if (!controllerData) return;
    if (controllerData == controller_) return;
    controller_ = std::move(controllerData);
    controller = controller_->name();
    // Both names are set so that ensureController takes a controller built in code as loaded and
    // does not look it up by name.
    loadedName_ = controller;
    // Must come before enterState, which fires events whose handlers may already read or set
    // parameters.
    adoptParameters();
    enterState(controller_->defaultState());
}

// A value whose name and type match carries over from the old controller, or from a set made
// before there was one; others start from the default. The stored pointers rely on values_ keeping
// its elements in place when others are added.
void Animator::adoptParameters() {
    byIndex_.clear();
    for (const AnimatorParameter& p : controller_->parameters()) {
        auto it = values_.find(p.name);
        if (it == values_.end() || it->second.type != p.type) {
            Value v;
            v.type = p.type;
            // A trigger starts unset even if its default is true.
            v.flag = p.type == AnimatorParameterType::Bool && p.defaultBool;
            v.number = p.defaultFloat;
            it = values_.insert_or_assign(p.name, v).first;
        }
        byIndex_.push_back(&it->second);
    }
}

// The index belongs to the current controller; look it up again after a swap.
int Animator::parameterIndex(const std::string& name) const { return controller_ ? controller_->findParameter(name) : -1; }

// Index -1, as parameterIndex gives for an unknown name, and a wrong type both yield null, so the
// setters by index ignore them without a warning.
Animator::Value* Animator::declaredValue(int index, AnimatorParameterType type) {
    if (index < 0 || static_cast<std::size_t>(index) >= byIndex_.size()) return nullptr;
    Value* v = byIndex_[static_cast<std::size_t>(index)];
    return v->type == type ? v : nullptr;
}

void Animator::setBool(int index, bool v) {
    if (Value* p = declaredValue(index, AnimatorParameterType::Bool)) p->flag = v;
}

void Animator::setFloat(int index, float v) {
    if (Value* p = declaredValue(index, AnimatorParameterType::Float)) p->number = v;
}

void Animator::setTrigger(int index) {
    if (Value* p = declaredValue(index, AnimatorParameterType::Trigger)) p->flag = true;
}

// Finds or makes the value behind a name. It returns null only for a declared parameter of another
// type; an undeclared name is warned about once if there is a controller, and stored all the same.
Animator::Value* Animator::value(const std::string& name, AnimatorParameterType type, const char* use) {
    const int declared = controller_ ? controller_->findParameter(name) : -1;
    // A parameter of the controller: straight to its value (what nearly every call is).
    if (declared >= 0) {
        if (Value* v = declaredValue(declared, type)) return v;
    }
    auto it = values_.find(name);
    if (controller_ && declared < 0) {
        warnOnce("param:" + name, "Animator on '" + entity().path() + "': controller '" + controller_->name() +
                                      "' has no parameter '" + name + "'");
    }
    if (it == values_.end()) {
        // Kept, so a controller swapped in later that declares it starts from this value.
        Value v;
        v.type = type;
        it = values_.emplace(name, v).first;
    } else if (it->second.type != type) {
        if (declared >= 0) {
            warnOnce("type:" + name, "Animator on '" + entity().path() + "': parameter '" + name + "' is a " +
                                         parameterTypeName(it->second.type) + ", not a " + use);
            return nullptr;
        }
        // The name is undeclared here, so no byIndex_ entry points at it and its type can change
        // freely.
        it->second = Value{type, false, 0.0f};
    }
    return &it->second;
}

void Animator::setBool(const std::string& name, bool v) {
    if (Value* p = value(name, AnimatorParameterType::Bool, "bool")) p->flag = v;
}

void Animator::setFloat(const std::string& name, float v) {
    if (Value* p = value(name, AnimatorParameterType::Float, "float")) p->number = v;
}

void Animator::setTrigger(const std::string& name) {
    if (Value* p = value(name, AnimatorParameterType::Trigger, "trigger")) p->flag = true;
}

void Animator::resetTrigger(const std::string& name) {
    if (Value* p = value(name, AnimatorParameterType::Trigger, "trigger")) p->flag = false;
}

// The getters add nothing to values_: a missing name or another type reads as false, or as 0 for a
// float.
bool Animator::getBool(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second.type == AnimatorParameterType::Bool && it->second.flag;
}

float Animator::getFloat(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second.type == AnimatorParameterType::Float ? it->second.number : 0.0f;
}

bool Animator::isTriggerSet(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second.type == AnimatorParameterType::Trigger && it->second.flag;
}

bool Animator::hasParameter(const std::string& name) const {
    return controller_ && controller_->findParameter(name) >= 0;
}

// If a newly named controller fails to load, the one already in place is still used. Playing the
// current state restarts it, and an unknown state leaves it running.
bool Animator::play(const std::string& stateName) {
    if (!ensureController() && !controller_) return false;
    const int index = controller_->findState(stateName);
    if (index < 0) {
        warnOnce("state:" + stateName, "Animator on '" + entity().path() + "': controller '" + controller_->name() +
                                           "' has no state '" + stateName + "'");
        return false;
    }
    enterState(index);
    return true;
}

const AnimatorState* Animator::state() const {
    return controller_ && state_ >= 0 ? &controller_->states()[static_cast<std::size_t>(state_)] : nullptr;
}

// The last event frame of -1 makes the events of frame 0 fire on entry. Counting entries, not
// comparing state indexes, also reveals a re-entry of the same state to callers further up the
// stack.
void Animator::enterState(int index) {
    state_ = index;
    time_ = 0.0;
    lastEventFrame_ = -1;
    ++entries_;
    showFrame();
    fireEvents();
}

// Counts frames since the state was entered, without wrapping for a looping clip. With six frames
// at 12 fps, 0.75 s gives frame 9, which currentFrame turns into 3; without looping it stays at 5.
// Needs a current state.
long Animator::absoluteFrame() const {
    const AnimatorState* s = state();
    const long frame = static_cast<long>(std::floor(time_ * s->clip.fps + kFrameEpsilon));
    const long last = static_cast<long>(s->clip.frames.size()) - 1;
    return s->clip.loop ? frame : std::min(frame, last);
}

int Animator::currentFrame() const {
    const AnimatorState* s = state();
    if (!s) return 0;
    const long n = static_cast<long>(s->clip.frames.size());
    return static_cast<int>(((absoluteFrame() % n) + n) % n);
}

const std::string& Animator::currentStateName() const {
    const AnimatorState* s = state();
    return s ? s->name : emptyText();
}

// Counted in clip lengths and not wrapped: 0.75 s into a half-second clip gives 1.5.
float Animator::normalizedTime() const {
    const AnimatorState* s = state();
    if (!s) return 0.0f;
    return static_cast<float>(time_ / s->clip.length());
}

float Animator::currentClipLength() const {
    const AnimatorState* s = state();
    return s ? s->clip.length() : 0.0f;
}

const std::string& Animator::currentSpriteName() const {
    const AnimatorState* s = state();
    return s ? s->clip.frames[static_cast<std::size_t>(currentFrame())] : emptyText();
}

void Animator::advance(float seconds) {
    if (!controller_ && !ensureController()) return;
    const AnimatorState* s = state();
    if (!s) return;
    const double before = time_ / s->clip.length();
    time_ += static_cast<double>(seconds) * speed * s->speed;
    // A negative speed plays backwards and stops at the first frame.
    if (time_ < 0.0) time_ = 0.0;
    const double after = time_ / s->clip.length();

    const unsigned entry = entries_;
    const Ref<Component> self(this);
    fireEvents();
    if (!self || entry != entries_) return;  // a handler changed the state or removed the animator

    if (const AnimatorTransition* t = chooseTransition(before, after)) {
        // Triggers are used up before the new state is entered, so one set again by an event
        // handler of that state is kept.
        take(*t);
        enterState(t->target);
        return;
    }
    showFrame();
}

// All conditions must hold, so an empty list always passes. A number equal to the threshold
// satisfies neither Greater nor Less.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = *byIndex_[static_cast<std::size_t>(c.parameter)];
        switch (c.mode) {
            case AnimatorConditionMode::IsTrue:
            case AnimatorConditionMode::Trigger:
                if (!v.flag) return false;
                break;
            case AnimatorConditionMode::IsFalse:
                if (v.flag) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(v.number > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(v.number < c.threshold)) return false;
                break;
        }
    }
    return true;
}

bool Animator::exitTimeReached(const AnimatorTransition& t, double before, double after) const {
    if (!t.hasExitTime) return true;
    const double exit = t.exitTime;
    if (state()->clip.loop && exit < 1.0) {
        // Checked once per loop, at the exit point of each pass.
        return std::floor(after - exit + kFrameEpsilon) > std::floor(before - exit + kFrameEpsilon);
    }
    // Stays true once reached. Time keeps running after a clip without looping has ended, so an
    // exit time of 1.5 waits half a clip length on the last frame.
    return after + kFrameEpsilon >= exit;
}

// The first match in list order wins, and any-state transitions go before the state's own. Their
// exit time is not looked at.
const AnimatorTransition* Animator::chooseTransition(double before, double after) const {
    for (const AnimatorTransition& t : controller_->anyStateTransitions()) {
        // Without this, a condition that stays true would restart its own target on each update.
        if (t.target == state_ && !t.canTransitionToSelf) continue;
        if (conditionsHold(t)) return &t;
    }
    for (const AnimatorTransition& t : state()->transitions) {
        if (exitTimeReached(t, before, after) && conditionsHold(t)) return &t;
    }
    return nullptr;
}

// Only the taken transition's triggers are cleared; others stay set until they are used, reset, or
// cleared by onEnable.
void Animator::take(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        if (c.mode == AnimatorConditionMode::Trigger) byIndex_[static_cast<std::size_t>(c.parameter)]->flag = false;
    }
}

void Animator::fireEvents() {
    const AnimatorState* s = state();
    if (!s || s->events.empty()) {
        if (s) lastEventFrame_ = absoluteFrame();
        return;
    }
    const long n = static_cast<long>(s->clip.frames.size());
    // With six frames, last event frame 1 and now 9, the pass starts at 4, not 2, and covers
    // frames 4, 5, 0, 1, 2 and 3.
    const long now = absoluteFrame();
    // A long frame (or a fast clip) passes each frame at most once per update.
    long from = std::max(lastEventFrame_ + 1, now - n + 1);
    // Stored before any handler runs, so a nested call does not fire the same frames again. The
    // maximum stops backward play from lowering it.
    lastEventFrame_ = std::max(lastEventFrame_, now);
    const unsigned entry = entries_;
    const Ref<Component> self(this);
    for (long f = from; f <= now; ++f) {
        const int frame = static_cast<int>(f % n);
        for (const AnimationEvent& event : s->events) {
            if (event.frame != frame) continue;
            // The kept list is borrowed for the pass (a handler that fires events here again gets
            // a fresh one), so that events cost no allocation.
            std::vector<Ref<Component>> receivers = std::move(eventReceivers_);
            receivers.clear();
            // Handlers may add or remove components, so the loop walks a copy made of Refs, not
            // the entity's own list.
            for (const auto& c : entity().components()) receivers.emplace_back(c.get());
            bool handled = false;
            bool ended = false;
            // Each enabled component gets the event even after another has handled it, unless a
            // handler ends the pass by destroying or disabling the animator or entering a state.
            for (const Ref<Component>& r : receivers) {
                Component* c = r.get();
                if (!c || !c->enabled()) continue;
                guardedAt("Animation event", [&] { return entity().path() + " " + event.method; },
                          [&] { handled = c->onAnimationEvent(event.method) || handled; });
                if (!self || entry != entries_ || !isActiveAndEnabled()) {
                    ended = true;
                    break;
                }
            }
            // Once the animator is gone its members must not be touched, so this comes before the
            // list is handed back.
            if (!self) return;
            eventReceivers_ = std::move(receivers);
            if (ended) return;
            if (!handled) {
                warnOnce("event:" + event.method, "Animator on '" + entity().path() +
                                                      "': no component handles animation event '" + event.method + "'");
            }
        }
    }
}

// The interface pointer cannot tell whether its component still lives, so the Ref beside it
// decides if the cached target is usable. A new target clears the shown name, so it gets the
// current frame even if the old one already showed it.
ISpriteTarget* Animator::spriteTarget() {
    if (target_ && targetComponent_) return target_;
    target_ = nullptr;
    targetComponent_.reset();
    for (const auto& c : entity().components()) {
        if (auto* t = dynamic_cast<ISpriteTarget*>(c.get())) {
            target_ = t;
            targetComponent_ = Ref<Component>(c.get());
            shownSprite_.clear();
            break;
        }
    }
    return target_;
}

void Animator::showFrame() {
    if (!entityPtr()) return;
    const std::string& sprite = currentSpriteName();
    // Fetched before the comparison below, as it may clear shownSprite_.
    ISpriteTarget* target = spriteTarget();
    if (!target || sprite.empty() || sprite == shownSprite_) return;
    shownSprite_ = sprite;
    target->setSpriteName(sprite);
}

// The key carries a prefix such as "param:" or "state:", so different kinds of warning about one
// name are each logged once per animator.
void Animator::warnOnce(const std::string& key, const std::string& line) {
    if (warned_.insert(key).second) Log::warning(line);
}

}  // namespace engine
