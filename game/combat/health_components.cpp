#include "game/combat/health_components.h"

#include "engine/scene/component_registry.h"
#include "game/combat/health_component.h"
#include "game/combat/lives_component.h"
#include "game/combat/player_killer_component.h"
#include "game/combat/respawn_point_component.h"
#include "game/combat/respawn_save_point_component.h"

void RegisterHealthComponents() {
    engine::ComponentRegistry::add<HealthComponent>("HealthComponent");
    engine::ComponentRegistry::add<LivesComponent>("LivesComponent");
    engine::ComponentRegistry::add<PlayerKillerComponent>("PlayerKillerComponent");
    engine::ComponentRegistry::add<RespawnPointComponent>("RespawnPointComponent");
    engine::ComponentRegistry::add<RespawnSavePointComponent>("RespawnSavePointComponent");
}
