/*
 * Fires a weapon by activating a bullet from its pool, and drives the muzzle's animator with two
 * triggers. Being inactive is what marks a pooled bullet as free, so onEnable switches the whole
 * pool off before GetBullet searches it.
 */
#include "game/combat/base_weapon.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"

namespace {
constexpr const char* FireTrigger = "Fire";
constexpr const char* IdleTrigger = "Idle";
}  // namespace

void BaseWeapon::read(engine::FieldReader& reader) {
    reader.field("bulletPool", bulletPool);
    reader.field("weaponFire", weaponFire);
}

engine::Entity* BaseWeapon::bulletPoolEntity() const { return entity().find(bulletPool); }

engine::Animator* BaseWeapon::weaponFireAnimator() const {
    engine::Entity* holder = weaponFire.empty() ? entityPtr() : entity().find(weaponFire);
    return holder ? holder->getComponent<engine::Animator>() : nullptr;
}

void BaseWeapon::setTrigger(const char* trigger) const {
    if (engine::Animator* animator = weaponFireAnimator()) animator->setTrigger(trigger);
}

void BaseWeapon::FireStop() {
    StopFiring();
    setTrigger(IdleTrigger);
}

engine::Entity* BaseWeapon::GetBullet() {
    engine::Entity* pool = bulletPoolEntity();
    if (!pool) return nullptr;
    for (const auto& child : pool->children()) {
        if (child->activeSelf()) continue;
        engine::Entity* bullet = child.get();
        // Set only once a free bullet is found, so an exhausted pool shows no muzzle flash.
        setTrigger(FireTrigger);
        // Activating the bullet launches it, which moves it out of the pool.
        bullet->setActive(true);
        // The walk must end here, because the launch has just changed the list of children it runs
        // over.
        return bullet;
    }
    return nullptr;
}

void BaseWeapon::onEnable() {
    if (engine::Entity* pool = bulletPoolEntity()) {
        // Bullets in flight are no longer children of the pool, so they are not switched off.
        for (const auto& child : pool->children()) child->setActive(false);
    }
    setTrigger(IdleTrigger);
}
