/*
 * Turns a touch on the goal into a stage win. Trigger and collision contacts both lead to one
 * handler, which lets only the player through, fires the goal's animation and sound, and then
 * hands over to GameOverManager.
 */
#include "game/stage/mission_success_collider_component.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/contact.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/stage/game_over_manager.h"
#include "game/app/sound_manager.h"

void MissionSuccessColliderComponent::read(engine::FieldReader& reader) { reader.field("animator", animator); }

void MissionSuccessColliderComponent::onTriggerEnter(const engine::Contact2D& contact) { OnPlayerTouch(contact.other); }

void MissionSuccessColliderComponent::onCollisionEnter(const engine::Contact2D& contact) { OnPlayerTouch(contact.other); }

void MissionSuccessColliderComponent::OnPlayerTouch(engine::Entity* other) {
    if (!other || !other->compareTag(ConstantsManager::PlayerTag)) return;
    // Contacts that arrive once the state is GameOver are ignored, so they replay neither the
    // animation nor the sound and report no second success.
    if (GameManager::GetEnumGameState() == EnumGameState::GameOver) return;

    engine::Entity* animated = animator.empty() ? &entity() : entity().find(animator);
    if (auto* goalAnimator = animated ? animated->getComponent<engine::Animator>() : nullptr) {
        goalAnimator->setTrigger(ConstantsManager::ActivateAnimator);
    }
    SoundManager::Play3DSfx(EnumSound::SfxSave, &entity());
    GameOverManager::MissionSuccess();
}
