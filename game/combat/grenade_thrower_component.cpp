/*
 * Throws grenades by switching on entities from a fixed pool: onStart makes them inactive, and a
 * throw activates the first inactive one. The stock is only tested here, not lowered.
 */
#include "game/combat/grenade_thrower_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "game/combat/grenade_manager.h"

void GrenadeThrowerComponent::read(engine::FieldReader& reader) { reader.field("grenadePool", grenadePool); }

engine::Entity* GrenadeThrowerComponent::grenadePoolEntity() const { return entity().find(grenadePool); }

void GrenadeThrowerComponent::onStart() {
    if (engine::Entity* pool = grenadePoolEntity()) {
        for (const auto& child : pool->children()) child->setActive(false);
    }
}

void GrenadeThrowerComponent::ThrowGrenade() {
    if (GrenadeManager::HasGrenade()) GetGrenade();
}

engine::Entity* GrenadeThrowerComponent::GetGrenade() {
    engine::Entity* pool = grenadePoolEntity();
    if (!pool) return nullptr;
    for (const auto& child : pool->children()) {
        if (child->activeSelf()) continue;
        // The plain pointer is taken first and the loop is left right after activation, because a
        // launched grenade may leave the pool, which would invalidate child and the iteration.
        engine::Entity* grenade = child.get();
        grenade->setActive(true);
        return grenade;
    }
    return nullptr;
}
