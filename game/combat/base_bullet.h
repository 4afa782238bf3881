#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/app/enum_sound.h"
#include "game/combat/pooled_projectile.h"

namespace engine {
class Collider2D;
struct Contact2D;
}  // namespace engine

// Base of the five bullet kinds. Activating a bullet fires it: it leaves its pool for the
// scene root at the muzzle, launches, and when it hits something or its lifetime runs out
// it deactivates and goes back under its pool.
class BaseBullet : public engine::Component {
public:
    // Seconds until the bullet ends by itself; 0: only a hit ends it.
    float bulletLifetime = 0.0f;
    // Entity paths of the muzzle and of a point ahead of it, on the bullet or on the weapon
    // that holds its pool. Start to end is the direction of flight.
    std::string bulletStartPoint = "BulletStartPoint";
    std::string bulletEndPoint = "BulletEndPoint";

    BaseBullet() : _projectile(*this) {}

    // A bullet that flies until it hits something reaches this far.
    static constexpr float UnlimitedReach = 1000.0f;

    virtual void SetBulletPosition();
    virtual void FireBullet() = 0;
    // How far beyond the muzzle, along the way it faces, a shot fired `muzzleHeight` above the
    // floor still hits: its flight until its lifetime ends or it lands, and its blast.
    virtual float Reach(float muzzleHeight) const = 0;
    virtual void OnBulletCollision(const engine::Contact2D& contact) = 0;
    virtual void DisableBullet() = 0;

    void read(engine::FieldReader& reader) override;
    void onEnable() override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

protected:
    engine::Entity* StartPoint() { return _projectile.FindPoint(bulletStartPoint, _startPoint); }
    engine::Entity* EndPoint() { return _projectile.FindPoint(bulletEndPoint, _endPoint); }
    engine::Vec2 FireDirection();

    PooledProjectile _projectile;

private:
    engine::Routine Lifetime();

    engine::Ref<engine::Entity> _startPoint;
    engine::Ref<engine::Entity> _endPoint;
};

// Flies in a straight line at `bulletSpeed` and ends on its first collision, with the
// bullet fade effect.
class StraightBulletComponent : public BaseBullet {
public:
    float bulletSpeed = 10.0f;

    void FireBullet() override;
    float Reach(float muzzleHeight) const override;
    void OnBulletCollision(const engine::Contact2D& contact) override;
    void DisableBullet() override;
    void read(engine::FieldReader& reader) override;

protected:
    // The sound played at launch; false for a silent bullet.
    virtual bool FireSound(EnumSound& sound) const = 0;
};

class DefaultBulletComponent : public StraightBulletComponent {
protected:
    bool FireSound(EnumSound& sound) const override;
};

class BananaBulletComponent : public StraightBulletComponent {
protected:
    bool FireSound(EnumSound& sound) const override;
};

class StarBulletComponent : public StraightBulletComponent {
protected:
    bool FireSound(EnumSound& sound) const override;
};

// A blast that does not move: its hit area lies at the muzzle, facing the character's way,
// and hits for 0.1 seconds; the object ends at the end of its lifetime.
class ShotgunBulletComponent : public BaseBullet {
public:
    static constexpr float BlastTime = 0.1f;

    void SetBulletPosition() override;
    void FireBullet() override;
    float Reach(float muzzleHeight) const override;
    void OnBulletCollision(const engine::Contact2D& contact) override;
    void DisableBullet() override;

private:
    engine::Collider2D* HitArea() const;
    engine::Routine Blast();
};

// Flies forward and falls; explodes on its first collision or at the end of its lifetime.
class GrenadeLauncherBulletComponent : public BaseBullet {
public:
    static constexpr float BlastTime = 0.05f;

    float bulletSpeed = 10.0f;
    // Entity path of the blast area (a collider, disabled except during the blast).
    std::string areaDamage = "AreaDamage";

    void FireBullet() override;
    float Reach(float muzzleHeight) const override;
    void OnBulletCollision(const engine::Contact2D& contact) override;
    void DisableBullet() override;
    void read(engine::FieldReader& reader) override;
    void onDisable() override;

    bool IsExploded() const { return _isExploded; }

private:
    engine::Collider2D* AreaDamage() const;
    engine::Routine Damage();

    bool _isExploded = false;
};
