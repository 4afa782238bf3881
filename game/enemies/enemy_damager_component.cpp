/*
 * Works out the damage of one hit from fields filled by scene data. A custom amount is returned as
 * it stands; otherwise the armory database is asked for the weapon or the grenade, as isWeapon
 * selects, and the power-up bonus is added.
 */
#include "game/enemies/enemy_damager_component.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "game/app/database/armory_database_manager.h"
#include "game/stage/powerup_manager.h"

float EnemyDamagerComponent::GetDamage() const {
    if (isCustomDamage) return static_cast<float>(customDamage);
    int armoryDamage = isWeapon ? ArmoryDatabaseManager::GetArmoryDamage(enumWeapon)
                                : ArmoryDatabaseManager::GetArmoryDamage(enumGrenade);
    // Tested before the bonus is added: a lookup of -1 with a bonus of 5 would otherwise pass as a
    // damage of 4. An entry of 0 is accepted and still receives the bonus.
    if (armoryDamage < 0) {
        // The balance data has no damage for this kind: a negative amount would heal the enemy.
        engine::Log::error(std::string("No damage for ") + (isWeapon ? ToString(enumWeapon) : ToString(enumGrenade)) +
                           (entityPtr() ? " on " + entity().path() : std::string()) + "; the hit does no damage");
        return 0.0f;
    }
    return static_cast<float>(armoryDamage + PowerupManager::GetTotalDamage());
}

void EnemyDamagerComponent::read(engine::FieldReader& fields) {
    fields.field("isWeapon", isWeapon);
    fields.field("isCustomDamage", isCustomDamage);
    fields.field("customDamage", customDamage);
    // Both kinds are read whatever isWeapon says; GetDamage uses one and ignores the other.
    fields.enumField("enumWeapon", enumWeapon,
                     {{"DefaultWeapon", EnumWeapon::DefaultWeapon},
                      {"MachineGun", EnumWeapon::MachineGun},
                      {"ShotGun", EnumWeapon::ShotGun},
                      {"GrenadeLauncher", EnumWeapon::GrenadeLauncher}});
    fields.enumField("enumGrenade", enumGrenade,
                     {{"DefaultGrenade", EnumGrenade::DefaultGrenade},
                      {"Molotov", EnumGrenade::Molotov},
                      {"LandMine", EnumGrenade::LandMine}});
}
