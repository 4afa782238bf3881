#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/player/player_arms.h"

namespace engine {
class Entity;
class Animator;
}  // namespace engine
class BasePlayerInputComponent;

// Base of the four weapons. A weapon makes no projectiles: it owns a fixed pool of bullet
// entities, kept inactive under `bulletPool`, and a shot activates the first inactive one.
class BaseWeapon : public engine::Component, public IPlayerWeapon {
public:
    // Entity paths from the weapon: the container of the bullets, and the entity whose
    // animator shows the muzzle flash (empty: the weapon's own entity).
    std::string bulletPool = "BulletPool";
    std::string weaponFire;

    // The owning character; its input side's id is given to the ammunition rules.
    void SetPlayerComponent(IPlayerComponent* playerComponent) override = 0;
    void FireStart() override = 0;
    virtual void StopFiring() = 0;

    // Stops firing and shows the idle muzzle.
    void FireStop() override;
    // Activates (and so fires) the first inactive bullet of the pool and returns it; nothing
    // when every bullet is in flight.
    engine::Entity* GetBullet();

    void read(engine::FieldReader& reader) override;
    void onEnable() override;

protected:
    engine::Entity* bulletPoolEntity() const;
    engine::Animator* weaponFireAnimator() const;
    void setTrigger(const char* trigger) const;
};
