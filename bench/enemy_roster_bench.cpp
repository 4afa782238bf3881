// One frame with a crowd of attacking enemy soldiers from the stage templates (the six kinds
// in turn, each with its projectile pool) on a stretch of ground around the player: attack
// cycles, pooled shots and throws, bullets and grenades in flight, physics and animation.
// The argument is the number of enemies.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_builder.h"
#include "game/app/boot/game_components.h"
#include "game/combat/health_manager.h"
#include "game/player/player_manager.h"
#include "support/player_doubles.h"
#include "support/world_setup.h"

namespace {

void BM_AttackingEnemiesFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    UsePackagedAssets();
    ResetTimeAndLayers(PhysicsLayers::Game);
    RegisterComponents(RegisterGameComponents);
    PlayerManager::ClearPlayerComponents();
    {
        engine::Runtime runtime;
        runtime.adopt(engine::SceneBuilder::build(
            {{"name", "Ground"},
             {"layer", "Ground"},
             {"position", {0, -0.5}},
             {"components",
              {{{"type", "RigidBody2D"}, {"bodyType", "static"}}, {{"type", "BoxCollider2D"}, {"size", {400.0, 1.0}}}}}},
            "bench"));
        engine::Entity* player = runtime.adopt(engine::SceneBuilder::build(
            {{"name", "Soldier"},
             {"tag", "Player"},
             {"layer", "Player"},
             {"position", {0, 3.0}},
             {"components", {{{"type", "RigidBody2D"}, {"gravityScale", 0}}, {{"type", "BoxCollider2D"}, {"size", {0.5, 1.0}}}}}},
            "bench"));
        // A target that never dies: its input gives the id, and the registry finds it.
        player->addComponent<NoOpPlayerInput>();
        auto* standIn = player->addComponent<NoOpPlayerComponent>();
        PlayerManager::AddPlayerComponent("LocalPlayerId", engine::Ref<IPlayerComponent>(standIn));
        PlayerManager::SetIsImmortal(true);

        const char* kinds[] = {"Rifleman", "BurstRifleman", "Grenadier", "Gunner", "Charger", "Bomber"};
        const auto count = static_cast<int>(state.range(0));
        for (int i = 0; i < count; ++i) {
            engine::Entity* enemy = runtime.instantiate(std::string("Enemies/") + kinds[i % 6]);
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            enemy->setPosition({side * (2.0f + static_cast<float>(i / 2) * 0.3f), 0.0f});
        }
        runtime.runFrames(240);  // every enemy has seen the player and is cycling
        for (auto _ : state) runtime.runFrames(1);
        state.SetItemsProcessed(state.iterations() * count);
    }
    PlayerManager::ClearPlayerComponents();
    PlayerManager::SetIsImmortal(false);
}
BENCHMARK(BM_AttackingEnemiesFrame)->Arg(12)->Arg(60)->Arg(240)->Unit(benchmark::kMicrosecond);

}  // namespace
