/*
 * Ties the armory boxes to the engine by registering each component under a name and adding the
 * box manager's reset to the stage scope.
 */
#include "game/armory/boxes/armory_box_registration.h"

#include "engine/scene/component_registry.h"
#include "game/app/stage_scope_manager.h"
#include "game/armory/boxes/armory_box_ad_component.h"
#include "game/armory/boxes/armory_box_components.h"
#include "game/armory/boxes/armory_box_manager.h"
#include "game/armory/boxes/random_armory_box_component.h"

void RegisterArmoryBoxComponents() {
    using engine::ComponentRegistry;
    // Scene data refers to components by these strings, so changing one breaks the scenes that use
    // it.
    ComponentRegistry::add<RandomArmoryBoxComponent>("RandomArmoryBoxComponent");
    ComponentRegistry::add<WeaponArmoryBoxComponent>("WeaponArmoryBoxComponent");
    ComponentRegistry::add<GrenadeAmoryBoxComponent>("GrenadeAmoryBoxComponent");
    ComponentRegistry::add<ArmoryBoxAdComponent>("ArmoryBoxAdComponent");
}

void RegisterArmoryBoxSteps() {
    StageScopeManager::Add("ArmoryBoxManager", [] { ArmoryBoxManager::ResetForTests(); });
}
