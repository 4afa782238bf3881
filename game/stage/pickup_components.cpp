/*
 * Adds the pick-up, counter and mystery-box component classes to the engine's registry, each under
 * a string equal to its class name.
 */
#include "game/stage/pickup_components.h"

#include "engine/scene/component_registry.h"
#include "game/stage/animated_image_component.h"
#include "game/stage/coin_component.h"
#include "game/stage/coin_pick_component.h"
#include "game/stage/mystery_box_collect_component.h"
#include "game/stage/mystery_box_component.h"
#include "game/stage/prisoner_component.h"
#include "game/stage/prisoner_pick_component.h"

void RegisterPickupComponents() {
    // The strings are the names that scene data refers to, so changing one breaks the scenes that
    // use it, even if the class itself is unchanged.
    engine::ComponentRegistry::add<AnimatedImageComponent>("AnimatedImageComponent");
    engine::ComponentRegistry::add<CoinComponent>("CoinComponent");
    engine::ComponentRegistry::add<CoinPickComponent>("CoinPickComponent");
    engine::ComponentRegistry::add<MysteryBoxCollectComponent>("MysteryBoxCollectComponent");
    engine::ComponentRegistry::add<MysteryBoxComponent>("MysteryBoxComponent");
    engine::ComponentRegistry::add<PrisonerComponent>("PrisonerComponent");
    engine::ComponentRegistry::add<PrisonerPickComponent>("PrisonerPickComponent");
}
