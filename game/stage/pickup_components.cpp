#include "game/stage/pickup_components.h"

#include "engine/scene/component_registry.h"
#include "game/stage/coin_component.h"
#include "game/stage/coin_pick_component.h"
#include "game/stage/prisoner_component.h"
#include "game/stage/prisoner_pick_component.h"

void RegisterPickupComponents() {
    engine::ComponentRegistry::add<CoinComponent>("CoinComponent");
    engine::ComponentRegistry::add<CoinPickComponent>("CoinPickComponent");
    engine::ComponentRegistry::add<PrisonerComponent>("PrisonerComponent");
    engine::ComponentRegistry::add<PrisonerPickComponent>("PrisonerPickComponent");
}
