/*
 * Animates the tutorial pointer and places it over a target, using the canvas rectangles of both
 * widgets.
 */
#include "game/stage/tutorial_pointer.h"

#include "engine/core/entity.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_rect.h"

namespace {
constexpr float PulseScale = 1.2f;
constexpr float PulseHalfSeconds = 0.2f;
}  // namespace

void PulsePointer(engine::Entity* pointer) {
    if (!pointer) return;
    // The sequence ends at scale 1, where a pointer laid out at 1 began, so the endless loop
    // repeats without a jump.
    engine::Tweens::sequence(pointer)
        .append(engine::Tweens::makeScale(pointer, {PulseScale, PulseScale}, PulseHalfSeconds))
        .append(engine::Tweens::makeScale(pointer, {1.0f, 1.0f}, PulseHalfSeconds))
        .setLoops(-1);
}

void PlacePointerOver(engine::Entity& pointer, const engine::Entity& target) {
    const engine::Rect at = engine::uiRectOf(pointer);
    const engine::UIRect* placement = pointer.getComponent<engine::UIRect>();
    const engine::Vec2 pivot = placement ? placement->pivot : engine::Vec2{0.5f, 0.5f};
    // With x 100, width 40 and pivot 0.5 the tip is at 120; a target centred at 300 moves the
    // pointer by 180.
    const engine::Vec2 tip{at.x + at.width * pivot.x, at.y + at.height * pivot.y};
    const engine::Vec2 goal = engine::uiRectOf(target).center();
    pointer.setLocalPosition(pointer.localPosition() + (goal - tip));
}
