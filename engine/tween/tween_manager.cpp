/*
 * Holds the concrete tweens and the manager that advances them, with factory functions that build
 * a tween and hand it to the current runtime's manager. The manager owns what it is given and
 * advances it in creation order, then destroys finished tweens at the end of each update. Most
 * kinds read their start value in begin, after the delay, so a queued tween starts from wherever
 * its target then is. A returned reference is valid only until the tween is removed; keep the id
 * to ask about it or kill it later.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/opacity.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// Moves in world or local space, reading and writing through the same one. The target must not be
// null: begin uses it directly, and a tween without a target does not count as having lost it.
class MoveTween : public Tween {
public:
    MoveTween(Entity* target, Vec2 to, float duration, bool world) : Tween(duration), to_(to), world_(world) {
        setTarget(target);
    }

protected:
    void begin() override { from_ = world_ ? target()->position() : target()->localPosition(); }
    void apply(float t) override {
        const Vec2 p = lerp(from_, to_, t);
        if (world_) {
            target()->setPosition(p);
        } else {
            target()->setLocalPosition(p);
        }
    }

private:
    Vec2 from_, to_;
    bool world_;
};

class ScaleTween : public Tween {
public:
    ScaleTween(Entity* target, Vec2 to, float duration) : Tween(duration), to_(to) { setTarget(target); }

protected:
    void begin() override { from_ = target()->localScale(); }
    void apply(float t) override { target()->setLocalScale(lerp(from_, to_, t)); }

private:
    Vec2 from_, to_;
};

// Interpolates the angle as a plain number and picks no shortest way: from 350 to 10 it turns back
// through 180.
class RotateTween : public Tween {
public:
    RotateTween(Entity* target, float to, float duration) : Tween(duration), to_(to) { setTarget(target); }

protected:
    void begin() override { from_ = target()->localRotation(); }
    void apply(float t) override { target()->setLocalRotation(lerp(from_, to_, t)); }

private:
    float from_ = 0.0f, to_;
};

// If no component offers an opacity, the tween still runs its full time and makes its callbacks,
// but changes nothing.
class FadeTween : public Tween {
public:
    FadeTween(Entity* target, float to, float duration) : Tween(duration), to_(to) { setTarget(target); }

protected:
    void begin() override {
        for (const auto& c : target()->components()) {
            if (auto* o = dynamic_cast<IOpacity*>(c.get())) {
                // The raw interface pointer points into this component, so the Ref is kept beside
                // it to tell whether the component still exists. Use opacity_ only after testing
                // drawn_.
                drawn_ = Ref<Component>(c.get());
                opacity_ = o;
                from_ = o->opacity();
                return;
            }
        }
    }
    void apply(float t) override {
        if (drawn_) opacity_->setOpacity(lerp(from_, to_, t));
    }

private:
    Ref<Component> drawn_;
    IOpacity* opacity_ = nullptr;
    float from_ = 1.0f, to_;
};

// The start value is fixed at creation, so a rewound tween replays the same range. Without an
// owner it runs until it finishes or is killed.
class ValueTween : public Tween {
public:
    ValueTween(Entity* owner, float from, float to, float duration, std::function<void(float)> set)
        : Tween(duration), from_(from), to_(to), set_(std::move(set)) {
        if (owner) setTarget(owner);
    }

protected:
    void apply(float t) override {
        if (set_) set_(lerp(from_, to_, t));
    }

private:
    float from_, to_;
    std::function<void(float)> set_;
};

// Treats the waypoints as one line and maps progress to a distance along it. With segments of 3
// and 1 at speed 2 it lasts 2 s; at t = 0.9 the distance is 3.6, which is 0.6 of the way along the
// second segment, with waypoint 0 reached. An empty list moves nothing.
class PathTween : public Tween {
public:
    PathTween(Entity* target, std::vector<Vec2> waypoints, float speed, std::function<void(int)> onWaypoint)
        : Tween(0.0f), points_(std::move(waypoints)), speed_(speed), onWaypoint_(std::move(onWaypoint)) {
        setTarget(target);
        // Set in the body because measure needs points_, which is not yet filled when the base
        // class is constructed. A speed of 0 or less counts as 1.
        duration_ = measure(target->position()) / (speed_ > 0.0f ? speed_ : 1.0f);
    }

protected:
    void begin() override {
        start_ = target()->position();
        // Measured again because the target may have moved during the delay. It still ends on the
        // last waypoint, in the duration fixed at creation.
        length_ = measure(start_);
        reached_ = 0;
    }
    // A looping path starts its round again from the start: every waypoint is reported anew.
    void loopRestarted() override { reached_ = 0; }
    void apply(float t) override {
        float along = t * length_;
        Vec2 from = start_;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const float segment = distance(from, points_[i]);
            // The last segment takes whatever distance is left, so rounding cannot run past the
            // list and leave the target short of its end.
            if (along <= segment || i + 1 == points_.size()) {
                // Two equal waypoints make a segment of length 0, which counts as reached instead
                // of dividing by zero.
                const float f = segment > 0.0f ? std::min(along / segment, 1.0f) : 1.0f;
                target()->setPosition(lerp(from, points_[i], f));
                const std::size_t reachedNow = f >= 1.0f ? i + 1 : i;
                // Comes after setPosition, so the callback sees the target at its new place.
                announce(reachedNow);
                return;
            }
            along -= segment;
            from = points_[i];
        }
    }

private:
    float measure(Vec2 start) const {
        float total = 0.0f;
        Vec2 from = start;
        for (const Vec2& p : points_) {
            total += distance(from, p);
            from = p;
        }
        return total;
    }
    // Reports the waypoints passed since the last call in order, once per round, even when one
    // long frame skips over several. The counter moves on before the callback runs, so a failing
    // callback does not get the same index again.
    void announce(std::size_t reachedNow) {
        while (reached_ < reachedNow) {
            const int index = static_cast<int>(reached_++);
            if (onWaypoint_) onWaypoint_(index);
        }
    }

    std::vector<Vec2> points_;
    float speed_;
    std::function<void(int)> onWaypoint_;
    Vec2 start_;
    float length_ = 0.0f;
    std::size_t reached_ = 0;
};

// With zero duration it finishes on the first advance past the delay, and the call is its
// onComplete. A plain kill therefore drops the call, kill(true) makes it at once, and setting
// another onComplete on the returned tween replaces it.
class CallTween : public Tween {
public:
    explicit CallTween(Entity* owner, float delay, std::function<void()> call) : Tween(0.0f) {
        if (owner) setTarget(owner);
        setDelay(delay);
        onComplete(std::move(call));
    }

protected:
    void apply(float) override {}
};

// Looked up on each use, so a tween goes to whichever runtime is current when it is made.
TweenManager& manager() { return Runtime::current().tweens(); }

}  // namespace

Tween& TweenManager::add(std::unique_ptr<Tween> tween) {
    // Ids start at 1. A tween that was never added, such as a child of a sequence, keeps id 0 and
    // cannot be reached through kill or isRunning.
    tween->id_ = nextId_++;
    tweens_.push_back(std::move(tween));
    return *tweens_.back();
}

void TweenManager::update(float scaledDelta, float unscaledDelta) {
    // Tweens made during this update start moving on the next one.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Callbacks may add tweens and make the vector reallocate. The reference stays good
        // because it is to the tween itself, not to its slot.
        Tween& t = *tweens_[i];
        if (t.finished()) continue;
        t.advance(t.unscaled() ? unscaledDelta : scaledDelta);
    }
    // Removal waits until the loop is over, so indices stay valid and a tween killed by a callback
    // is not destroyed while it may still be running.
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->finished(); });
}

void TweenManager::kill(std::uint64_t id, bool complete) {
    // Goes by index because completing a tween runs callbacks, which may add to tweens_.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i]->id() == id) tweens_[i]->kill(complete);
    }
}

// Kills without completing, so no callbacks run and the list cannot change during the loop. Only
// tweens held directly by the manager are checked, not the steps inside a sequence.
void TweenManager::killAllOf(const Entity* target) {
    for (auto& t : tweens_) {
        if (t->hasTarget_ && t->target_.refersTo(target)) t->kill(false);
    }
}

bool TweenManager::isRunning(std::uint64_t id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const std::unique_ptr<Tween>& t) { return t->id() == id && !t->finished(); });
}

// The make functions return a tween that nobody runs yet, ready for Sequence::append.
std::unique_ptr<Tween> Tweens::makeMove(Entity* target, Vec2 to, float duration) {
    return std::make_unique<MoveTween>(target, to, duration, false);
}
std::unique_ptr<Tween> Tweens::makeScale(Entity* target, Vec2 to, float duration) {
    return std::make_unique<ScaleTween>(target, to, duration);
}
std::unique_ptr<Tween> Tweens::makeFade(Entity* target, float to, float duration) {
    return std::make_unique<FadeTween>(target, to, duration);
}
std::unique_ptr<Tween> Tweens::makeValue(Entity* owner, float from, float to, float duration,
                                         std::function<void(float)> set) {
    return std::make_unique<ValueTween>(owner, from, to, duration, std::move(set));
}

Tween& Tweens::move(Entity* target, Vec2 to, float duration) { return manager().add(makeMove(target, to, duration)); }
Tween& Tweens::moveWorld(Entity* target, Vec2 to, float duration) {
    return manager().add(std::make_unique<MoveTween>(target, to, duration, true));
}
Tween& Tweens::scale(Entity* target, Vec2 to, float duration) { return manager().add(makeScale(target, to, duration)); }
Tween& Tweens::rotate(Entity* target, float to, float duration) {
    return manager().add(std::make_unique<RotateTween>(target, to, duration));
}
Tween& Tweens::fade(Entity* target, float to, float duration) { return manager().add(makeFade(target, to, duration)); }
Tween& Tweens::value(Entity* owner, float from, float to, float duration, std::function<void(float)> set) {
    return manager().add(makeValue(owner, from, to, duration, std::move(set)));
}
Tween& Tweens::path(Entity* target, std::vector<Vec2> waypoints, float speed, std::function<void(int)> onWaypoint) {
    return manager().add(std::make_unique<PathTween>(target, std::move(waypoints), speed, std::move(onWaypoint)));
}
Tween& Tweens::delayedCall(Entity* owner, float seconds, std::function<void()> call) {
    return manager().add(std::make_unique<CallTween>(owner, seconds, std::move(call)));
}
// Append the steps before the next update: a sequence still empty when its delay is over has zero
// duration and finishes at once.
Sequence& Tweens::sequence(Entity* owner) {
    auto seq = std::make_unique<Sequence>();
    if (owner) seq->setTarget(owner);
    return static_cast<Sequence&>(manager().add(std::move(seq)));
}

}  // namespace engine
