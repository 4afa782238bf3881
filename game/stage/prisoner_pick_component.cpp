/*
 * Lets the player free a prisoner by touch. Trigger and solid contacts end in the same check for
 * the player's tag, and the first one that passes plays the rescue, switches the touch collider
 * off and reports one prisoner to LevelRewardManager.
 */
#include "game/stage/prisoner_pick_component.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/stage/level_reward_manager.h"
#include "game/app/sound_manager.h"

void PrisonerPickComponent::read(engine::FieldReader& reader) {
    reader.field("animator", animator);
    reader.field("collider2D", collider2D);
}

void PrisonerPickComponent::onTriggerEnter(const engine::Contact2D& contact) { OnTouch(contact.other); }

void PrisonerPickComponent::onCollisionEnter(const engine::Contact2D& contact) { OnTouch(contact.other); }

void PrisonerPickComponent::OnTouch(const engine::Entity* other) {
    if (other && other->compareTag(ConstantsManager::PlayerTag)) AddPrisoner();
}

void PrisonerPickComponent::AddPrisoner() {
    if (_isPicked) return;
    // Set before the effects run: two contact callbacks lead here, so a later call must find the
    // flag and count nothing.
    _isPicked = true;

    SoundManager::Play3DSfx(EnumSound::SfxPrisonPickUp, &entity());
    // A path that finds nothing skips the animation, and the rescue still counts.
    engine::Entity* animated = animator.empty() ? &entity() : entity().find(animator);
    if (auto* prisonerAnimator = animated ? animated->getComponent<engine::Animator>() : nullptr) {
        prisonerAnimator->setTrigger(PickAnimator);
    }
    engine::Entity* touched = collider2D.empty() ? &entity() : entity().find(collider2D);
    if (auto* touchCollider = touched ? touched->getComponent<engine::Collider2D>() : nullptr) {
        touchCollider->setEnabled(false);
    }
    LevelRewardManager::AddPrisoner();
}
