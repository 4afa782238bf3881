/*
 * Opens a point light by growing its inner and outer radius together from zero. The light is
 * resolved on demand through light(), and onStart either jumps to the open size or starts the
 * tweens.
 */
#include "game/player/warper_component.h"

#include "engine/core/entity.h"
#include "engine/render/point_light_2d.h"
#include "engine/scene/field_reader.h"
#include "engine/tween/tween_manager.h"

void WarperComponent::read(engine::FieldReader& reader) {
    reader.field("globalLight", globalLightPath);
    reader.field("lightTime", lightTime);
    if (lightTime < 0.0f) reader.fail("lightTime", "must not be negative");
}

// A handle already set wins over the path. A found light is kept in globalLight; a failed search
// leaves it empty, and onStart then does nothing.
engine::PointLight2D* WarperComponent::light() {
    if (!globalLight) {
        engine::Entity* holder = globalLightPath.empty() ? &entity() : entity().find(globalLightPath);
        if (holder) globalLight = holder->getComponentInChildren<engine::PointLight2D>(true);
    }
    return globalLight.get();
}

void WarperComponent::onStart() {
    engine::PointLight2D* target = light();
    if (!target) return;
    target->innerRadius = 0.0f;
    target->outerRadius = 0.0f;
    // A zero time has nothing to animate, so both radii go straight to 20.
    if (lightTime <= 0.0f) {
        target->innerRadius = target->outerRadius = kOpenRadius;
        return;
    }
    // Two linear tweens side by side; each writes through the checked handle, so a light
    // destroyed while opening is simply left alone.
    engine::Ref<engine::PointLight2D> ref = globalLight;
    // With lightTime 1, both radii pass 10 after half a second.
    engine::Tweens::value(&entity(), 0.0f, kOpenRadius, lightTime, [ref](float r) {
        if (auto* l = ref.get()) l->outerRadius = r;
    }).setEase(engine::Ease::Linear);
    engine::Tweens::value(&entity(), 0.0f, kOpenRadius, lightTime, [ref](float r) {
        if (auto* l = ref.get()) l->innerRadius = r;
    }).setEase(engine::Ease::Linear);
}
