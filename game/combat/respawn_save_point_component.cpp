/*
 * Turns a player's touch, by trigger or by collision, into a new current respawn position. Both
 * contact callbacks lead to OnPlayerTouch, which checks through RespawnPointManager that the index
 * exists and is unused before it plays the effects and stores it.
 */
#include "game/combat/respawn_save_point_component.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/contact.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/app/sound_manager.h"
#include "game/combat/respawn_point_manager.h"

void RespawnSavePointComponent::read(engine::FieldReader& reader) {
    reader.field("respawnIndex", respawnIndex);
    reader.field("animator", animator);
}

void RespawnSavePointComponent::onTriggerEnter(const engine::Contact2D& contact) { OnPlayerTouch(contact.other); }

void RespawnSavePointComponent::onCollisionEnter(const engine::Contact2D& contact) { OnPlayerTouch(contact.other); }

void RespawnSavePointComponent::OnPlayerTouch(engine::Entity* other) {
    if (!other || !other->compareTag(ConstantsManager::PlayerTag)) return;
    if (!RespawnPointManager::HasRespawnPoint(respawnIndex)) {
        // Contacts can repeat, so the flag limits the error to one line per checkpoint.
        if (!_reportedMissingPoint) {
            engine::Log::error(entity().path() + ": checkpoint " + std::to_string(respawnIndex) +
                               " has no respawn position in the stage and is ignored");
            _reportedMissingPoint = true;
        }
        return;
    }
    // The used indexes live in the respawn point, not here, so two checkpoints sharing an index
    // activate only once between them.
    if (RespawnPointManager::IsSavepointRegistered(respawnIndex)) return;

    // A path that finds nothing skips the animation only; the sound and the new index still
    // follow.
    engine::Entity* animated = animator.empty() ? &entity() : entity().find(animator);
    if (auto* checkpointAnimator = animated ? animated->getComponent<engine::Animator>() : nullptr) {
        checkpointAnimator->setTrigger(ConstantsManager::ActivateAnimator);
    }
    SoundManager::Play3DSfx(EnumSound::SfxSave, &entity());
    RespawnPointManager::SetRespawnPointIndex(respawnIndex);
}
