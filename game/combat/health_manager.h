#pragma once
#include <string>

#include "engine/core/object.h"

// The stage's health bar.
class IHealthComponent {
public:
    virtual ~IHealthComponent() = default;
    virtual void SetHealth(int healthValue) = 0;
};

// The player's health points of the current life. Every hit costs one point; a hit that
// leaves points makes the player immortal for 2 seconds, the hit that takes the last point
// costs a life.
//
// The health bar slot is weak: with no live bar the count still changes, nothing is shown.
class HealthManager {
public:
    static constexpr int BaseHealth = 3;
    static constexpr float HitShakeDuration = 0.3f;

    // The bar registers when created: full health (with the health power-up), shown, and
    // no immortality.
    static void SetHealComponent(engine::Ref<IHealthComponent> healthComponent);
    // 3 plus the extra health of the power-ups chosen for the stage.
    static int GetMaxHealth();
    // Shows the value; the count itself is not changed.
    static void SetHealth(int healthValue);
    static bool HasHealth();
    static int GetHealth();
    // One hit on the player with that id; nothing while the player is hidden, immortal, not
    // registered or gone.
    static void DeductHealth(const std::string& id);
    static void ResetHealth();
    // One point more (no upper limit), shown.
    static void AddHealth();

    // Back to the state of a fresh run: 3 points, no bar.
    static void Reset();
};
