#pragma once
#include <string>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
}

// Plays one atlas animation once on the entity's sprite each time the entity is activated,
// then deactivates the entity: how a pooled effect object returns to its pool. Game time
// drives it, so it holds still while the game is paused.
// Scene fields: "atlas", "animation" (as listed in <assets>/art/<atlas>.json), "speed".
class EffectAnimationComponent : public engine::Component {
public:
    std::string atlas = "fx";
    std::string animation;
    float speed = 1.0f;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

    // Seconds of one pass at speed 1 (0 without frames).
    float Length() const { return _clip.length(); }
    int CurrentFrame() const { return _frame; }

private:
    void show(int frame);

    engine::SpriteClip _clip;
    engine::Ref<engine::SpriteRenderer> _renderer;
    float _time = 0.0f;
    int _frame = -1;
};
