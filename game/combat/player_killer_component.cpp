/*
 * Turns physics contacts into hits: the trigger and collision callbacks lead to OnPlayerContact,
 * which finds the player's id and passes it to HealthManager. Staying contacts repeat the call,
 * and the immortality check in HealthManager decides which of them cost a point.
 */
#include "game/combat/player_killer_component.h"

#include <utility>

#include "engine/core/entity.h"
#include "engine/physics/contact.h"
#include "game/app/constants_manager.h"
#include "game/combat/health_manager.h"
#include "game/player/base_player_input_component.h"

void PlayerKillerComponent::SetOnPlayerEnter(std::function<void()> onPlayerEnter) {
    _onPlayerEnter = std::move(onPlayerEnter);
}

void PlayerKillerComponent::onTriggerEnter(const engine::Contact2D& contact) { OnPlayerContact(contact.other); }
void PlayerKillerComponent::onTriggerStay(const engine::Contact2D& contact) { OnPlayerContact(contact.other); }
void PlayerKillerComponent::onCollisionEnter(const engine::Contact2D& contact) { OnPlayerContact(contact.other); }
void PlayerKillerComponent::onCollisionStay(const engine::Contact2D& contact) { OnPlayerContact(contact.other); }

void PlayerKillerComponent::OnPlayerContact(engine::Entity* other) {
    if (!other || !other->compareTag(ConstantsManager::PlayerTag)) return;
    // A "Player"-tagged part without the character's input side (a decoy, a vehicle shell) is
    // not a player that can be hurt.
    auto* input = other->getComponentInParent<BasePlayerInputComponent>();
    if (!input) return;
    HealthManager::DeductHealth(input->GetId());
    // DeductHealth reports no outcome, so this also runs when the hit was ignored, for instance on
    // an immortal player.
    if (_onPlayerEnter) _onPlayerEnter();
}
