#include "game/enemies/enemy_components.h"

#include "engine/scene/component_registry.h"
#include "game/enemies/destroy_by_bullet_component.h"
#include "game/enemies/enemy_damager_component.h"
#include "game/enemies/missile_bomb_component.h"
#include "game/enemies/player_detector.h"
#include "game/enemies/training_dummy_component.h"

void RegisterEnemyComponents() {
    engine::ComponentRegistry::add<PlayerDetector>("PlayerDetector");
    engine::ComponentRegistry::add<EnemyDamagerComponent>("EnemyDamagerComponent");
    engine::ComponentRegistry::add<DestroyByBulletComponent>("DestroyByBulletComponent");
    engine::ComponentRegistry::add<MissileBombComponent>("MissileBombComponent");
    engine::ComponentRegistry::add<TrainingDummyComponent>("TrainingDummyComponent");
}
