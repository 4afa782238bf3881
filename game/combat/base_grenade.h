#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/combat/pooled_projectile.h"

namespace engine {
class Collider2D;
struct Contact2D;
}  // namespace engine

// Base of the three grenade kinds. Activating a grenade throws it from the thrower's hand;
// it explodes according to its kind, blasts for 0.05 seconds and goes back under its pool.
class BaseGrenade : public engine::Component {
public:
    static constexpr float BlastTime = 0.05f;

    // Entity paths: the blast area (a collider, disabled except during the blast) on the
    // grenade, and the hand and a point ahead of it on the grenade or its thrower.
    std::string areaDamage = "AreaDamage";
    std::string grenadeStartPoint = "GrenadeStartPoint";
    std::string grenadeEndPoint = "GrenadeEndPoint";
    float grenadeThrowSpeed = 8.0f;
    // A throw spends the player's stock (off for the enemies' grenades).
    bool isPlayerGrenade = true;

    BaseGrenade() : _projectile(*this) {}

    // Launches along the hand's direction and spends one grenade of the player's stock.
    virtual void ThrowGrenade();
    virtual void OnGrenadeCollision(const engine::Contact2D& contact) = 0;
    // The blast: the area hits for 0.05 seconds, then the grenade goes back to its pool.
    virtual engine::Routine Damage();

    // Explosion effect, camera shake and the blast.
    void Explode();
    bool IsExploded() const { return _isExploded; }

    void read(engine::FieldReader& reader) override;
    void onEnable() override;
    void onDisable() override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

protected:
    engine::Collider2D* AreaDamage() const;

    PooledProjectile _projectile;
    bool _isExploded = false;

private:
    engine::Ref<engine::Entity> _startPoint;
    engine::Ref<engine::Entity> _endPoint;
};

// Explodes 0.5 seconds after its first contact.
class DefaultGrenadeComponent : public BaseGrenade {
public:
    static constexpr float GrenadeExplosionTime = 0.5f;

    void ThrowGrenade() override;
    void OnGrenadeCollision(const engine::Contact2D& contact) override;

private:
    engine::Routine Fuse();
    bool _isFuseLit = false;
};

// Explodes on its first contact.
class MolotovComponent : public BaseGrenade {
public:
    void OnGrenadeCollision(const engine::Contact2D& contact) override;
};

// Lies where it lands and explodes when an enemy touches it.
class LandMineComponent : public BaseGrenade {
public:
    void OnGrenadeCollision(const engine::Contact2D& contact) override;
};
