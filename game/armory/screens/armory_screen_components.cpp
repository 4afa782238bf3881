/*
 * Makes the armory menu's components available to scene data and lets its card registries be
 * emptied through the stage scope manager. One function ties string names to component types in
 * the engine's registry, the other adds a reset step for the shop's cards and one for the
 * equipment screen's. The two functions don't depend on each other, and neither creates a
 * component.
 */
#include "game/armory/screens/armory_screen_components.h"

#include "engine/scene/component_registry.h"
#include "game/app/stage_scope_manager.h"
#include "game/armory/screens/armory_purchase_component.h"
#include "game/armory/screens/armory_shop_component.h"
#include "game/armory/screens/armory_shop_manager.h"
#include "game/armory/screens/armory_upgrade_component.h"
#include "game/armory/screens/equip_component.h"
#include "game/armory/screens/equip_item_components.h"
#include "game/armory/screens/equip_manager.h"
#include "game/armory/screens/gold_shop_item_component.h"
#include "game/armory/screens/shop_item_components.h"

void RegisterArmoryScreenComponents() {
    using engine::ComponentRegistry;
    // The string is the key that stands for the type, so a class can be renamed freely as long as
    // its string stays, while a changed string must be changed in the scene data too.
    ComponentRegistry::add<ArmoryShopComponent>("ArmoryShopComponent");
    // Only the concrete card of each slot is listed: BaseShopItemComponent has pure virtual
    // methods, so no instance of it could be created.
    ComponentRegistry::add<WeaponShopItemComponent>("WeaponShopItemComponent");
    ComponentRegistry::add<GrenadeShopItemComponent>("GrenadeShopItemComponent");
    ComponentRegistry::add<HeadShopItemComponent>("HeadShopItemComponent");
    ComponentRegistry::add<BodyShopItemComponent>("BodyShopItemComponent");
    ComponentRegistry::add<ArmsShopItemComponent>("ArmsShopItemComponent");
    ComponentRegistry::add<FeetShopItemComponent>("FeetShopItemComponent");
    ComponentRegistry::add<ArmoryUpgradeComponent>("ArmoryUpgradeComponent");
    ComponentRegistry::add<ArmoryPurchaseComponent>("ArmoryPurchaseComponent");
    ComponentRegistry::add<GoldShopItemComponent>("GoldShopItemComponent");
    ComponentRegistry::add<EquipComponent>("EquipComponent");
    ComponentRegistry::add<WeaponEquipItemComponent>("WeaponEquipItemComponent");
    ComponentRegistry::add<GrenadeEquipItemComponent>("GrenadeEquipItemComponent");
    ComponentRegistry::add<HeadEquipItemComponent>("HeadEquipItemComponent");
    ComponentRegistry::add<BodyEquipItemComponent>("BodyEquipItemComponent");
    ComponentRegistry::add<ArmsEquipItemComponent>("ArmsEquipItemComponent");
    ComponentRegistry::add<FeetEquipItemComponent>("FeetEquipItemComponent");
}

void RegisterArmoryScreenSteps() {
    // The registries hold the screens of the menu, which a stage never inherits; tests start
    // without any.
    StageScopeManager::Add("ArmoryShopManager", {}, [] { ArmoryShopManager::ResetForTests(); });
    StageScopeManager::Add("EquipManager", {}, [] { EquipManager::ResetForTests(); });
}
