/*
 * Hooks the weapon code into the engine and the game through two separate functions. One ties
 * component types to the names used in scene data; the other hands over callbacks that run later,
 * when a soldier is armed or the stage scope is reset.
 */
#include "game/combat/weapon_components.h"

#include "engine/scene/component_registry.h"
#include "game/combat/ammo_display_components.h"
#include "game/combat/base_bullet.h"
#include "game/combat/base_grenade.h"
#include "game/combat/firing_weapon.h"
#include "game/combat/grenade_thrower_component.h"
#include "game/app/stage_scope_manager.h"
#include "game/combat/grenade_manager.h"
#include "game/combat/weapon_manager.h"
#include "game/player/player_arms.h"

// Each string is written out separately from its type, so renaming a class does not change the
// name that scene data must use. A new component needs its own line here.
void RegisterWeaponComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<DefaultWeaponComponent>("DefaultWeaponComponent");
    ComponentRegistry::add<MachineGunWeaponComponent>("MachineGunWeaponComponent");
    ComponentRegistry::add<ShotGunWeaponComponent>("ShotGunWeaponComponent");
    ComponentRegistry::add<GrenadeLauncherWeaponComponent>("GrenadeLauncherWeaponComponent");
    ComponentRegistry::add<DefaultBulletComponent>("DefaultBulletComponent");
    ComponentRegistry::add<BananaBulletComponent>("BananaBulletComponent");
    ComponentRegistry::add<StarBulletComponent>("StarBulletComponent");
    ComponentRegistry::add<ShotgunBulletComponent>("ShotgunBulletComponent");
    ComponentRegistry::add<GrenadeLauncherBulletComponent>("GrenadeLauncherBulletComponent");
    ComponentRegistry::add<GrenadeThrowerComponent>("GrenadeThrowerComponent");
    ComponentRegistry::add<DefaultGrenadeComponent>("DefaultGrenadeComponent");
    ComponentRegistry::add<MolotovComponent>("MolotovComponent");
    ComponentRegistry::add<LandMineComponent>("LandMineComponent");
    ComponentRegistry::add<WeaponAmmoComponent>("WeaponAmmoComponent");
    ComponentRegistry::add<GrenadeAmmoComponent>("GrenadeAmmoComponent");
}

void RegisterWeaponSteps() {
    // The lambda captures nothing and works only on its arguments and the static managers, so it
    // can be kept for as long as needed.
    PlayerArmsManager::SetArmStep([](EnumWeapon weapon, EnumGrenade grenade, const std::string& id) {
        WeaponManager::SetWeapon(weapon, id);
        GrenadeManager::SetGrenade(grenade, id);
    });
    // This reset also drops the weak display reference, so a display has to register again before
    // counts are shown.
    StageScopeManager::Add("WeaponManager", {}, [] { WeaponManager::ResetForTests(); });
    StageScopeManager::Add("GrenadeManager", {}, [] { GrenadeManager::ResetForTests(); });
}
