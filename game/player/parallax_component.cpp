/*
 * Places a backdrop layer from the camera's x after the frame's updates, and shifts its origin by
 * whole picture widths so the layer stays near the camera. onStart must run first, as it takes the
 * origin and width that onLateUpdate uses.
 */
#include "game/player/parallax_component.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/player/background_gradient_component.h"
#include "game/persistence/prefs_manager.h"

void ParallaxComponent::read(engine::FieldReader& reader) {
    reader.field("cam", camPath);
    reader.field("parallaxEffect", parallaxEffect);
}

engine::Entity* ParallaxComponent::camera() { return FindStageCamera(cam, camPath); }

void ParallaxComponent::onStart() {
    if (!PrefsManager::LoadBool(ConstantsManager::IsGraphicsHigh, true)) {
        entity().setActive(false);
        return;
    }
    _startPos = entity().position().x;
    if (auto* renderer = entity().getComponent<engine::SpriteRenderer>()) {
        if (const engine::Sprite* sprite = renderer->resolvedSprite()) {
            // A mirrored layer has a negative scale, hence the absolute value. A zero width is
            // ignored and the default length stays.
            const float width = sprite->sizeInUnits().x * std::fabs(entity().lossyScale().x);
            if (width > 0.0f) _length = width;
        }
    }
}

void ParallaxComponent::onLateUpdate() {
    engine::Entity* view = camera();
    if (!view) return;
    const float x = view->position().x;
    entity().setPosition({_startPos + x * parallaxEffect, entity().position().y});
    // The difference between t and _startPos is how far the camera is from the layer. With effect
    // 0.5, length 640, origin 0 and the camera at 1300, the layer sits at 650 and t is 650, so the
    // origin becomes 640 and the next update puts the layer at 1290. One call moves the origin by
    // at most one width.
    const float t = x * (1.0f - parallaxEffect);
    if (t > _startPos + _length) {
        _startPos += _length;
    } else if (t < _startPos - _length) {
        _startPos -= _length;
    }
}
