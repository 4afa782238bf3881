#pragma once
#include "engine/core/component.h"
#include "game/persistence/armory_models.h"

// Carried by everything that hurts enemies (the player's bullets, grenade blasts, mine blasts,
// fire). Says how much one hit does: a fixed custom amount, or the damage of the player's
// current level of a weapon or grenade kind plus the damage power-up.
class EnemyDamagerComponent : public engine::Component {
public:
    bool isWeapon = true;
    bool isCustomDamage = false;
    int customDamage = 0;
    EnumWeapon enumWeapon = EnumWeapon::DefaultWeapon;
    EnumGrenade enumGrenade = EnumGrenade::DefaultGrenade;

    float GetDamage() const;

    void read(engine::FieldReader& fields) override;
};
