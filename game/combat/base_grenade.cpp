/*
 * Throws a pooled grenade when it is enabled and blows it up on contact. onEnable clears the last
 * blast's state, finds the hand and the point ahead of it, detaches the grenade and calls
 * ThrowGrenade. Contacts go to OnGrenadeCollision, where each kind decides when to call Explode.
 * From then on _isExploded turns further contacts away while Damage holds the area on, until the
 * grenade returns to its pool.
 */
#include "game/combat/base_grenade.h"

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/app/effects_manager.h"
#include "game/combat/grenade_manager.h"

void BaseGrenade::read(engine::FieldReader& reader) {
    reader.field("areaDamage", areaDamage);
    reader.field("grenadeStartPoint", grenadeStartPoint);
    reader.field("grenadeEndPoint", grenadeEndPoint);
    reader.field("grenadeThrowSpeed", grenadeThrowSpeed);
    reader.field("isPlayerGrenade", isPlayerGrenade);
}

engine::Collider2D* BaseGrenade::AreaDamage() const {
    engine::Entity* holder = areaDamage.empty() ? entityPtr() : entity().find(areaDamage);
    return holder ? holder->getComponent<engine::Collider2D>() : nullptr;
}

void BaseGrenade::onEnable() {
    _isExploded = false;
    if (engine::Collider2D* area = AreaDamage()) area->setEnabled(false);
    _projectile.StopBody();
    engine::Entity* start = _projectile.FindPoint(grenadeStartPoint, _startPoint);
    // The result is not needed here: FindPoint also fills _endPoint, which ThrowGrenade reads.
    // Both points are looked up before Detach, while the grenade is still under its thrower.
    _projectile.FindPoint(grenadeEndPoint, _endPoint);
    _projectile.Detach(start);
    ThrowGrenade();
}

void BaseGrenade::onDisable() { _isExploded = false; }

void BaseGrenade::ThrowGrenade() {
    const engine::Vec2 direction = PooledProjectile::Direction(_startPoint.get(), _endPoint.get());
    if (engine::RigidBody2D* body = _projectile.Body()) body->setVelocity(direction * grenadeThrowSpeed);
    // The stock is spent at the throw, whether or not the grenade goes on to explode.
    if (isPlayerGrenade) GrenadeManager::DeductGrenadeCount();
}

void BaseGrenade::onCollisionEnter(const engine::Contact2D& contact) { OnGrenadeCollision(contact); }

void BaseGrenade::Explode() {
    _isExploded = true;
    EffectsManager::ShowEffect(EnumEffects::Explosion, entityPtr());
    EffectsManager::Shake(EffectsManager::ExplosionShake);
    startRoutine(Damage());
}

engine::Routine BaseGrenade::Damage() {
    if (engine::Collider2D* area = AreaDamage()) area->setEnabled(true);
    co_await engine::WaitSeconds{BlastTime};
    if (engine::Collider2D* area = AreaDamage()) area->setEnabled(false);
    _projectile.Return();
}

void DefaultGrenadeComponent::ThrowGrenade() {
    // Cleared for each throw; a reused grenade with the flag still set would never light its fuse
    // again.
    _isFuseLit = false;
    BaseGrenade::ThrowGrenade();
}

void DefaultGrenadeComponent::OnGrenadeCollision(const engine::Contact2D&) {
    // One fuse per throw: later bounces neither start another nor restart it.
    if (_isExploded || _isFuseLit) return;
    _isFuseLit = true;
    startRoutine(Fuse());
}

engine::Routine DefaultGrenadeComponent::Fuse() {
    co_await engine::WaitSeconds{GrenadeExplosionTime};
    Explode();
}

void MolotovComponent::OnGrenadeCollision(const engine::Contact2D&) {
    if (!_isExploded) Explode();
}

void LandMineComponent::OnGrenadeCollision(const engine::Contact2D& contact) {
    // Contact with anything but an enemy, such as the ground, leaves the mine lying and still
    // armed.
    if (_isExploded || !contact.other || !contact.other->compareTag(ConstantsManager::EnemyTag)) return;
    Explode();
}
