#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

// Owns and runs the live tweens. Scaled tweens stop at time scale 0; unscaled ones go on.
class TweenManager {
public:
    Tween& add(std::unique_ptr<Tween> tween);
    void update(float scaledDelta, float unscaledDelta);
    void kill(std::uint64_t id, bool complete = false);
    void killAllOf(const Entity* target);
    bool isRunning(std::uint64_t id) const;
    std::size_t count() const { return tweens_.size(); }

private:
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::uint64_t nextId_ = 1;
};

// Ready-made tweens on the current runtime. All move/scale/rotate values are local.
class Tweens {
public:
    static Tween& move(Entity* target, Vec2 to, float duration);
    static Tween& moveWorld(Entity* target, Vec2 to, float duration);
    static Tween& scale(Entity* target, Vec2 to, float duration);
    static Tween& rotate(Entity* target, float toDegrees, float duration);
    // Fades the first component of the entity that draws with an opacity.
    static Tween& fade(Entity* target, float to, float duration);
    // Calls `set` with values from `from` to `to`; `owner` (optional) ends it when destroyed.
    static Tween& value(Entity* owner, float from, float to, float duration, std::function<void(float)> set);
    // Moves through the waypoints (world positions) at constant speed; `onWaypoint(i)` is
    // called when waypoint i is reached.
    static Tween& path(Entity* target, std::vector<Vec2> waypoints, float speed,
                       std::function<void(int)> onWaypoint = nullptr);
    static Tween& delayedCall(Entity* owner, float seconds, std::function<void()> call);
    static Sequence& sequence(Entity* owner);

    static std::unique_ptr<Tween> makeMove(Entity* target, Vec2 to, float duration);
    static std::unique_ptr<Tween> makeScale(Entity* target, Vec2 to, float duration);
    static std::unique_ptr<Tween> makeFade(Entity* target, float to, float duration);
    static std::unique_ptr<Tween> makeValue(Entity* owner, float from, float to, float duration,
                                            std::function<void(float)> set);
};

}  // namespace engine
