/*
 * Runs a pooled bullet from its activation to its return. onEnable stops the body, places the
 * bullet, fires it and starts the lifetime; a hit then goes to OnBulletCollision and the end of
 * the lifetime to DisableBullet, where each kind decides how it ends. Since the same entity is
 * fired again and again, each kind must undo what the last shot left behind. Reach estimates how
 * far a shot carries from the same speed, lifetime and hit area that the flight uses.
 */
#include "game/combat/base_bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_reader.h"
#include "game/app/effects_manager.h"
#include "game/app/sound_manager.h"

namespace {

// An empty path means the entity itself.
engine::Collider2D* ColliderAt(const engine::Entity& from, const std::string& path) {
    engine::Entity* holder = path.empty() ? const_cast<engine::Entity*>(&from) : from.find(path);
    return holder ? holder->getComponent<engine::Collider2D>() : nullptr;
}

// How far a hit area reaches out from its entity, along the way the entity faces.
float FarEdge(const engine::Collider2D* area) {
    // With offset 1, a box 4 wide and a scale of -0.5 the edge is (1 + 2) * 0.5 = 1.5: the
    // absolute scale lets a mirrored area reach as far as an unmirrored one. An area wholly behind
    // its entity gives 0, and a shape other than box or circle counts by its offset alone.
    if (!area) return 0.0f;
    float edge = area->offset.x;
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(area)) edge += box->size.x * 0.5f;
    if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(area)) edge += circle->radius;
    return std::max(0.0f, edge * std::abs(area->entity().lossyScale().x));
}

}  // namespace

// ---- base

void BaseBullet::read(engine::FieldReader& reader) {
    reader.field("bulletLifetime", bulletLifetime);
    reader.field("bulletStartPoint", bulletStartPoint);
    reader.field("bulletEndPoint", bulletEndPoint);
}

void BaseBullet::onEnable() {
    // The order matters: the bullet must be at the muzzle before it is launched, and its lifetime
    // counts from the launch.
    _projectile.StopBody();
    SetBulletPosition();
    FireBullet();
    startRoutine(Lifetime());
}

engine::Routine BaseBullet::Lifetime() {
    // With a lifetime of 0 no timer runs, so ending the bullet is left to OnBulletCollision.
    if (bulletLifetime == 0.0f) co_return;
    co_await engine::WaitSeconds{bulletLifetime};
    DisableBullet();
}

void BaseBullet::SetBulletPosition() {
    engine::Entity* start = StartPoint();
    EndPoint();  // found while the weapon is still above the bullet
    _projectile.Detach(start);
}

void BaseBullet::onCollisionEnter(const engine::Contact2D& contact) { OnBulletCollision(contact); }

engine::Vec2 BaseBullet::FireDirection() { return PooledProjectile::Direction(StartPoint(), EndPoint()); }

// ---- straight-line bullets

void StraightBulletComponent::read(engine::FieldReader& reader) {
    BaseBullet::read(reader);
    reader.field("bulletSpeed", bulletSpeed);
}

void StraightBulletComponent::FireBullet() {
    EnumSound sound{};
    if (FireSound(sound)) SoundManager::Play3DSfx(sound, entityPtr());
    const engine::Vec2 direction = FireDirection();
    if (engine::RigidBody2D* body = _projectile.Body()) body->setVelocity(direction * bulletSpeed);
}

float StraightBulletComponent::Reach(float) const {
    // Speed 10 for 2 seconds reaches 20. The muzzle's height is ignored because the flight is
    // taken as straight.
    return bulletLifetime > 0.0f ? bulletSpeed * bulletLifetime : UnlimitedReach;
}

void StraightBulletComponent::OnBulletCollision(const engine::Contact2D&) {
    // Cancels the lifetime, so that a hit and the timer cannot both end the same flight.
    stopAllRoutines();
    DisableBullet();
}

void StraightBulletComponent::DisableBullet() {
    // Return puts the bullet back in its pool without destroying it, so its entity can still be
    // handed to the effect.
    _projectile.Return();
    EffectsManager::ShowEffect(EnumEffects::BulletFade, entityPtr());
}

bool DefaultBulletComponent::FireSound(EnumSound& sound) const {
    sound = EnumSound::SfxDefaultFire;
    return true;
}

bool BananaBulletComponent::FireSound(EnumSound& sound) const {
    sound = EnumSound::SfxWhoop;
    return true;
}

// Leaves `sound` untouched; FireBullet reads it only after a true result.
bool StarBulletComponent::FireSound(EnumSound&) const { return false; }

// ---- shotgun blast

engine::Collider2D* ShotgunBulletComponent::HitArea() const { return ColliderAt(entity(), ""); }

void ShotgunBulletComponent::SetBulletPosition() {
    BaseBullet::SetBulletPosition();
    engine::Entity* muzzle = StartPoint();
    const float facing = muzzle ? muzzle->lossyScale().x : 1.0f;
    engine::Vec2 scale = entity().localScale();
    // Only the sign of the muzzle's scale counts: a bullet scaled 0.5 becomes -0.5 at a muzzle
    // scaled -2. Taking the absolute value first keeps the sign left by an earlier shot from
    // flipping the new one.
    scale.x = facing > 0.0f ? std::abs(scale.x) : -std::abs(scale.x);
    entity().setLocalScale(scale);
}

void ShotgunBulletComponent::FireBullet() {
    // Off until the blast, so the area is rebuilt facing the new way.
    if (engine::Collider2D* area = HitArea()) area->setEnabled(false);
    startRoutine(Blast());
}

engine::Routine ShotgunBulletComponent::Blast() {
    SoundManager::Play3DSfx(EnumSound::SfxShotGunBullet, entityPtr());
    if (engine::Collider2D* area = HitArea()) area->setEnabled(true);
    // The end of this wait stops the hits only; the entity stays out until its lifetime calls
    // DisableBullet.
    co_await engine::WaitSeconds{BlastTime};
    if (engine::Collider2D* area = HitArea()) area->setEnabled(false);
}

float ShotgunBulletComponent::Reach(float) const { return FarEdge(HitArea()); }

// A hit does not end the blast, so the area can still strike others during the rest of BlastTime.
void ShotgunBulletComponent::OnBulletCollision(const engine::Contact2D&) {}

void ShotgunBulletComponent::DisableBullet() { _projectile.Return(); }

// ---- grenade-launcher shell

void GrenadeLauncherBulletComponent::read(engine::FieldReader& reader) {
    BaseBullet::read(reader);
    reader.field("bulletSpeed", bulletSpeed);
    reader.field("areaDamage", areaDamage);
}

engine::Collider2D* GrenadeLauncherBulletComponent::AreaDamage() const { return ColliderAt(entity(), areaDamage); }

void GrenadeLauncherBulletComponent::FireBullet() {
    // A blast that was cut short may have left the area on, and a shell in flight must not carry
    // it.
    if (engine::Collider2D* area = AreaDamage()) area->setEnabled(false);
    SoundManager::Play3DSfx(EnumSound::SfxGrenadeLauncherBullet, entityPtr());
    const engine::Vec2 direction = FireDirection();
    if (engine::RigidBody2D* body = _projectile.Body()) {
        // Replaces the horizontal speed only; the vertical speed stays with the body, so the aim
        // gives no lift.
        body->setVelocity({direction.x * bulletSpeed, body->velocity().y});
    }
}

// Without a lifetime the flight starts as the time needed to cover UnlimitedReach, 1000 / 10 = 100
// seconds at speed 10; the lower bound of 1 on the speed avoids a division by zero.
float GrenadeLauncherBulletComponent::Reach(float muzzleHeight) const {
    // It leaves the muzzle level and falls: it lands after the time a fall from that height takes.
    float flight = bulletLifetime > 0.0f ? bulletLifetime : UnlimitedReach / std::max(bulletSpeed, 1.0f);
    const engine::RigidBody2D* body = _projectile.Body();
    const engine::Runtime* runtime = engine::Runtime::currentOrNull();
    const float gravity = runtime ? std::abs(const_cast<engine::Runtime*>(runtime)->physics().gravity().y) : 0.0f;
    const float fall = gravity * (body ? body->gravityScale : 1.0f);
    // A fall from height h takes sqrt(2h / fall): from 5 at a fall of 10 that is 1 second, so at
    // speed 10 the shell covers 10 before the blast's edge is added. Without gravity or height the
    // earlier limit stands.
    if (fall > 0.0f && muzzleHeight > 0.0f) flight = std::min(flight, std::sqrt(2.0f * muzzleHeight / fall));
    return bulletSpeed * flight + FarEdge(AreaDamage());
}

void GrenadeLauncherBulletComponent::OnBulletCollision(const engine::Contact2D&) {
    // The shell stays active during its blast, and further contacts must not start a second one.
    if (_isExploded) return;
    // Has to come before DisableBullet, which starts the Damage routine; stopping routines
    // afterwards would cancel the blast and the return to the pool.
    stopAllRoutines();
    DisableBullet();
}

void GrenadeLauncherBulletComponent::DisableBullet() {
    _isExploded = true;
    EffectsManager::ShowEffect(EnumEffects::Explosion, entityPtr());
    EffectsManager::Shake(EffectsManager::ExplosionShake);
    startRoutine(Damage());
}

engine::Routine GrenadeLauncherBulletComponent::Damage() {
    if (engine::Collider2D* area = AreaDamage()) area->setEnabled(true);
    co_await engine::WaitSeconds{BlastTime};
    if (engine::Collider2D* area = AreaDamage()) area->setEnabled(false);
    _projectile.Return();
    _isExploded = false;
}

// If the shell is switched off before Damage finishes, the flag would stay set and the next shot
// would ignore its hits.
void GrenadeLauncherBulletComponent::onDisable() { _isExploded = false; }
