/*
 * Answers the animation event DisableObject by switching the entity off, and returns false for
 * other names so they count as unhandled.
 */
#include "game/player/disable_object_component.h"

#include "engine/core/entity.h"

void DisableObjectComponent::DisableObject() { entity().setActive(false); }

bool DisableObjectComponent::onAnimationEvent(const std::string& method) {
    if (method != "DisableObject") return false;
    DisableObject();
    return true;
}
