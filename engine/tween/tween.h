#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

// A timed change of one value. Configure it by chaining right after creation:
//   Tweens::scale(entity, {1.2f, 1.2f}, 0.3f).setEase(Ease::OutBack).onComplete([] { ... });
// A tween dies silently with its target entity.
class Tween {
public:
    virtual ~Tween() = default;

    Tween& setEase(Ease ease) { ease_ = ease; return *this; }
    Tween& setDelay(float seconds) { delay_ = seconds; return *this; }
    // loops < 0 repeats forever.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops; loopType_ = type; return *this; }
    Tween& setUnscaled(bool unscaled = true) { unscaled_ = unscaled; return *this; }
    Tween& onStart(std::function<void()> f) { onStart_ = std::move(f); return *this; }
    Tween& onUpdate(std::function<void()> f) { onUpdate_ = std::move(f); return *this; }
    Tween& onComplete(std::function<void()> f) { onComplete_ = std::move(f); return *this; }
    Tween& setTarget(Entity* target) { target_ = Ref<Entity>(target); hasTarget_ = target != nullptr; return *this; }

    std::uint64_t id() const { return id_; }
    bool finished() const { return finished_; }
    bool unscaled() const { return unscaled_; }
    float duration() const { return duration_; }
    // Delay plus every loop (a tween that loops forever counts one loop).
    float totalLength() const { return delay_ + duration_ * static_cast<float>(loops_ > 0 ? loops_ : 1); }
    // Stops the tween; with `complete` it first jumps to the end and calls onComplete.
    void kill(bool complete = false);
    // Back to before its first advance, so it plays again (a step of a looping sequence).
    void rewind();

    // Advances by dt seconds; returns the time left over after the tween finished.
    float advance(float dt);
    bool targetLost() const { return hasTarget_ && !target_; }

protected:
    explicit Tween(float duration) : duration_(duration < 0.0f ? 0.0f : duration) {}
    // Called once when the delay is over, to capture start values.
    virtual void begin() {}
    // Called when a loop has ended (at its last value) and the next one starts.
    virtual void loopRestarted() {}

    // t is the eased progress of the current loop.
    virtual void apply(float t) = 0;
    Entity* target() const { return target_.get(); }

    float duration_;

private:
    friend class TweenManager;
    void finish();
    void callSafely(const std::function<void()>& f, const char* what);

    float delay_ = 0.0f;
    float elapsed_ = 0.0f;  // within the current loop, after the delay
    float delayLeft_ = -1.0f;
    int loops_ = 1;
    int loopsDone_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Linear;
    bool unscaled_ = false;
    bool begun_ = false;
    bool finished_ = false;
    bool hasTarget_ = false;
    Ref<Entity> target_;
    std::uint64_t id_ = 0;
    std::function<void()> onStart_, onUpdate_, onComplete_;
};

// Steps played one after another (tweens, pauses and calls).
class Sequence : public Tween {
public:
    Sequence() : Tween(0.0f) {}
    Sequence& append(std::unique_ptr<Tween> tween);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);

protected:
    void begin() override;
    void apply(float t) override;
    void loopRestarted() override;

private:
    struct Step {
        std::unique_ptr<Tween> tween;
        float start = 0.0f;
        float length = 0.0f;
        std::function<void()> callback;
        bool done = false;
    };
    std::vector<Step> steps_;
    float total_ = 0.0f;
    float lastTime_ = 0.0f;
};

}  // namespace engine
