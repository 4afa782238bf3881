/*
 * Turns a contact between the feet and anything tagged as a spring into a spring jump of the
 * owning soldier. Trigger and collision contacts share one path, and other contacts are ignored.
 */
#include "game/player/player_feet_component.h"

#include "engine/core/entity.h"
#include "engine/physics/contact.h"
#include "game/app/constants_manager.h"
#include "game/player/soldier_component.h"

void PlayerFeetComponent::onCreate() {
    if (!playerComponent) playerComponent = entity().getComponentInParent<SoldierComponent>();
}

void PlayerFeetComponent::onTriggerEnter(const engine::Contact2D& contact) { Touched(contact.other); }

void PlayerFeetComponent::onCollisionEnter(const engine::Contact2D& contact) { Touched(contact.other); }

void PlayerFeetComponent::Touched(const engine::Entity* other) {
    if (!other || !other->compareTag(ConstantsManager::SpringTag)) return;
    // Looked up again here because the soldier may not have been found at creation, or its handle
    // may have died since.
    if (!playerComponent) playerComponent = entity().getComponentInParent<SoldierComponent>();
    if (SoldierComponent* player = playerComponent.get()) player->SpringJump();
}
