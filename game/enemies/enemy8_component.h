#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/enemies/charging_enemy.h"

class PlayerKillerComponent;

// The bomber: charges like the charger, and blows himself up when his killer collider
// touches the player or when he is shot down. The blast (his killer collider, on for 0.05
// seconds) hurts a player inside it; either way he counts as one kill.
//
// Scene data names "playerKillerComponent" (the entity with the killer component) by path;
// without it the killer component on the playerKiller entity is used.
class Enemy8Component : public ChargingEnemy {
public:
    static constexpr float ExplosionShake = 0.3f;
    static constexpr float BlastSeconds = 0.05f;

    engine::Ref<PlayerKillerComponent> playerKillerComponent;

    using BaseEnemy::Damage;
    // Self-destructs, instead of the ordinary death, at 0 health or less.
    void CheckEnemyHp() override;
    // Full health, and able to blow up again.
    void Reset() override;
    bool IsSelfDestructing() const { return _isSelfDestructing; }

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onEnable() override;
    void onStart() override;

protected:
    engine::Routine NonStopAttackCoroutine() override;
    // The blast keeps the killer collider on even when a charge ends during it.
    void SetPlayerKillerEnabled(bool enabled) override;

private:
    // The self-destruct: sound, explosion, shake, one kill, the blast, then gone.
    engine::Routine Damage();
    void SelfDestruct();
    void ResolveKillerComponent();

    std::string playerKillerComponentPath_;
    // Set by the first self-destruct of this life: later reports of the killer and later
    // hits during the blast start no second one.
    bool _isSelfDestructing = false;
};
