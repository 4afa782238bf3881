/*
 * Counts projectile hits on a bomb, lights its fire at one life left and runs a single timed blast
 * at zero. Contacts go through OnHit to CheckLife, which starts the Damage routine; that routine
 * switches the blast collider on and off and then removes the bomb.
 */
#include "game/enemies/missile_bomb_component.h"

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/app/effects_manager.h"

void MissileBombComponent::read(engine::FieldReader& fields) {
    fields.field("areaDamage", areaDamagePath_);
    fields.field("fire", firePath_);
    fields.field("life", life);
}

void MissileBombComponent::onCreate() { ResolveParts(); }

// Runs from onCreate and again from onStart. A part already set, by code or by the first pass, is
// kept, so the second pass seeks only what is still absent and logs again if it fails.
void MissileBombComponent::ResolveParts() {
    engine::Entity& self = entity();
    if (!areaDamage && !areaDamagePath_.empty()) {
        engine::Entity* holder = self.find(areaDamagePath_);
        if (holder) areaDamage = holder->getComponent<engine::Collider2D>();
        if (!areaDamage) engine::Log::error("Missile bomb " + self.path() + ": no blast collider at \"" + areaDamagePath_ + "\"");
    }
    if (!fire && !firePath_.empty()) {
        fire = self.find(firePath_);
        if (!fire) engine::Log::error("Missile bomb " + self.path() + ": no entity \"" + firePath_ + "\" for fire");
    }
}

void MissileBombComponent::onStart() {
    ResolveParts();
    if (engine::Entity* burning = fire.get()) burning->setActive(false);
    // The blast area must be off until the explosion, or it would hurt whatever stands near an
    // untouched bomb.
    if (engine::Collider2D* blast = areaDamage.get()) blast->setEnabled(false);
}

void MissileBombComponent::onTriggerEnter(const engine::Contact2D& contact) { OnHit(contact.other); }
void MissileBombComponent::onCollisionEnter(const engine::Contact2D& contact) { OnHit(contact.other); }

void MissileBombComponent::OnHit(engine::Entity* other) {
    if (!other) return;
    if (other->compareTag(ConstantsManager::PlayerBulletTag) || other->compareTag(ConstantsManager::EnemyBulletTag)) {
        CheckLife();
    }
}

void MissileBombComponent::CheckLife() {
    --life;
    // With a life of 3 the hits leave 2, 1 and 0: the second lights the fire and the third
    // explodes. A bomb with a life of 1 drops straight to 0 and never burns.
    if (life == 1) {
        if (engine::Entity* burning = fire.get()) burning->setActive(true);
    }
    // Hits landing during the blast count down further but never set off a second one.
    if (life <= 0 && !_isExploded) {
        _isExploded = true;
        EffectsManager::ShowEffect(EnumEffects::Explosion, &entity());
        EffectsManager::Shake(ExplosionShake);
        startRoutine(Damage());
    }
}

engine::Routine MissileBombComponent::Damage() {
    engine::Collider2D* blast = areaDamage.get();
    if (blast) blast->setEnabled(true);
    co_await engine::WaitSeconds{BlastSeconds};
    // The reference is read again because the collider may have been destroyed during the wait.
    if (engine::Collider2D* stillThere = areaDamage.get()) stillThere->setEnabled(false);
    // Comes last, since deactivation stops the entity's routines. A bomb without a blast collider
    // still disappears after the same wait.
    entity().setActive(false);
}
