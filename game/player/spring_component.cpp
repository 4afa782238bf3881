/*
 * Reacts to the player's feet with an animation trigger and a sound. Trigger and collision
 * contacts both end in touched(), so the spring works with either kind of collider.
 */
#include "game/player/spring_component.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/contact.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/app/sound_manager.h"

void SpringComponent::read(engine::FieldReader& reader) {
    // The animation is the spring's own; nothing to set in data but the controller on its Animator.
    (void)reader;
}

void SpringComponent::onTriggerEnter(const engine::Contact2D& contact) { touched(contact.other); }

void SpringComponent::onCollisionEnter(const engine::Contact2D& contact) { touched(contact.other); }

void SpringComponent::touched(const engine::Entity* other) {
    // A contact with another tag, or with no entity, ends here.
    if (!other || !other->compareTag(ConstantsManager::PlayerFeetTag)) return;
    // Looked up at the first accepted touch; with no animator found, the sound still plays.
    if (!anim) anim = entity().getComponentInChildren<engine::Animator>(true);
    if (engine::Animator* a = anim.get()) a->setTrigger("SpringUp");
    SoundManager::Play3DSfx(EnumSound::SfxSpring, &entity());
}
