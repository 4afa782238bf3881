/*
 * Connects the enemy code to the engine and the stage flow through two functions. The first ties
 * each component class to the name scene data uses for it, so that scenes can create it. The
 * second hands over a reset for the third boss's counts and a check of the second boss's paths, to
 * be run later by the stage code.
 */
#include "game/enemies/enemy_components.h"

#include "engine/scene/component_registry.h"
#include "game/app/stage_scope_manager.h"
#include "game/enemies/destroy_by_bullet_component.h"
#include "game/enemies/enemy_boss2_armor_component.h"
#include "game/enemies/enemy_boss2_body_component.h"
#include "game/enemies/enemy_boss2_component.h"
#include "game/enemies/enemy_boss2_head_component.h"
#include "game/enemies/enemy_boss2_path_check.h"
#include "game/enemies/enemy_boss2_weapon_component.h"
#include "game/enemies/enemy_boss3_component.h"
#include "game/enemies/enemy_boss3_manager.h"
#include "game/enemies/enemy10_component.h"
#include "game/enemies/enemy11_component.h"
#include "game/enemies/enemy12_component.h"
#include "game/enemies/enemy13_component.h"
#include "game/enemies/enemy1_component.h"
#include "game/enemies/enemy2_component.h"
#include "game/enemies/enemy3_component.h"
#include "game/enemies/enemy4_component.h"
#include "game/enemies/enemy5_component.h"
#include "game/enemies/enemy6_component.h"
#include "game/enemies/enemy7_component.h"
#include "game/enemies/enemy8_component.h"
#include "game/enemies/enemy9_component.h"
#include "game/enemies/enemy_boss1_chase_component.h"
#include "game/enemies/enemy_boss1_component.h"
#include "game/enemies/enemy_damager_component.h"
#include "game/enemies/missile_bomb_component.h"
#include "game/enemies/player_detector.h"
#include "game/stage/stage_content_check.h"
#include "game/enemies/training_dummy_component.h"

void RegisterEnemyComponents() {
    // The compiler does not compare the string with the template argument: a mismatched pair would
    // build and then create the wrong component. Renaming a string strands the scenes that still
    // hold the old name. Shared bases such as FootEnemy, LeapingEnemy and PatrollingShooter are
    // not listed, as scenes name the concrete kinds; LeapingEnemy could not be created at all, its
    // AttackCoroutine being pure virtual.
    engine::ComponentRegistry::add<PlayerDetector>("PlayerDetector");
    engine::ComponentRegistry::add<EnemyDamagerComponent>("EnemyDamagerComponent");
    engine::ComponentRegistry::add<DestroyByBulletComponent>("DestroyByBulletComponent");
    engine::ComponentRegistry::add<MissileBombComponent>("MissileBombComponent");
    engine::ComponentRegistry::add<TrainingDummyComponent>("TrainingDummyComponent");
    engine::ComponentRegistry::add<Enemy1Component>("Enemy1Component");
    engine::ComponentRegistry::add<Enemy2Component>("Enemy2Component");
    engine::ComponentRegistry::add<Enemy4Component>("Enemy4Component");
    engine::ComponentRegistry::add<Enemy5Component>("Enemy5Component");
    engine::ComponentRegistry::add<Enemy8Component>("Enemy8Component");
    engine::ComponentRegistry::add<Enemy3Component>("Enemy3Component");
    engine::ComponentRegistry::add<Enemy6Component>("Enemy6Component");
    engine::ComponentRegistry::add<Enemy7Component>("Enemy7Component");
    engine::ComponentRegistry::add<Enemy9Component>("Enemy9Component");
    engine::ComponentRegistry::add<Enemy10Component>("Enemy10Component");
    engine::ComponentRegistry::add<Enemy11Component>("Enemy11Component");
    engine::ComponentRegistry::add<Enemy12Component>("Enemy12Component");
    engine::ComponentRegistry::add<Enemy13Component>("Enemy13Component");
    engine::ComponentRegistry::add<EnemyBoss1Component>("EnemyBoss1Component");
    engine::ComponentRegistry::add<EnemyBoss1ChaseComponent>("EnemyBoss1ChaseComponent");
    engine::ComponentRegistry::add<EnemyBoss2Component>("EnemyBoss2Component");
    engine::ComponentRegistry::add<EnemyBoss2ArmorComponent>("EnemyBoss2ArmorComponent");
    engine::ComponentRegistry::add<EnemyBoss2HeadComponent>("EnemyBoss2HeadComponent");
    engine::ComponentRegistry::add<EnemyBoss2BodyComponent>("EnemyBoss2BodyComponent");
    engine::ComponentRegistry::add<EnemyBoss2WeaponComponent>("EnemyBoss2WeaponComponent");
    // Derives from engine::Component and not from BaseEnemy, so a spawner cannot itself serve as a
    // pool enemy: ThrowEnemy would log it and pass on.
    engine::ComponentRegistry::add<EnemyBoss3Component>("EnemyBoss3Component");
}

void RegisterEnemySteps() {
    // Without this reset the counts would run on into the next load. Leave a stage with 2 spawners
    // added and 1 down, play it again, and the counts reach 4 added and 3 down when both have
    // fallen, so the stage could not be won.
    StageScopeManager::Add("EnemyBoss3Manager", [] { EnemyBoss3Manager::Reset(); });
    AddBuiltStageCheck("EnemyBoss2Paths", CheckBoss2Paths);
}
