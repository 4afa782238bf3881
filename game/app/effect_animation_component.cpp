/*
 * Turns accumulated game time into a frame index and hands that frame's sprite to the renderer.
 * onCreate looks up the renderer and clip once, onEnable restarts at frame 0, and onUpdate
 * advances until the index passes the last frame and the entity is switched off.
 */
#include "game/app/effect_animation_component.h"

#include <cmath>

#include "engine/animation/atlas_animations.h"
#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/field_reader.h"
#include "engine/time/time.h"

void EffectAnimationComponent::read(engine::FieldReader& reader) {
    reader.field("atlas", atlas);
    reader.field("animation", animation);
    reader.field("speed", speed);
}

void EffectAnimationComponent::onCreate() {
    _renderer = entity().getComponent<engine::SpriteRenderer>();
    if (!_renderer) engine::Log::error("Effect " + entity().path() + " has no SpriteRenderer to animate");
    _clip = engine::AtlasAnimations::find(atlas, animation);
}

void EffectAnimationComponent::onEnable() {
    _time = 0.0f;
    // With -1, show(0) counts as a change; a leftover 0 would make it return early.
    _frame = -1;
    show(0);
}

void EffectAnimationComponent::onUpdate() {
    _time += engine::Time::deltaTime() * speed;
    const float fps = _clip.fps > 0.0f ? _clip.fps : 1.0f;
    // The small term absorbs rounding: at 10 fps, 0.299995 seconds gives 2.99995, which becomes
    // frame 3 instead of 2.
    const int frame = static_cast<int>(std::floor(_time * fps + 1e-4f));
    if (frame >= static_cast<int>(_clip.frames.size())) {
        entity().setActive(false);
        return;
    }
    show(frame);
}

void EffectAnimationComponent::show(int frame) {
    if (frame == _frame || frame < 0 || frame >= static_cast<int>(_clip.frames.size())) return;
    _frame = frame;
    if (engine::SpriteRenderer* renderer = _renderer.get()) {
        renderer->atlas = atlas;
        renderer->setSprite(_clip.frames[frame]);
    }
}
