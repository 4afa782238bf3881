// The third boss: two spawning bunkers. Their rhythm, the enemies they let out, each one's
// death (once), the stage won with the last of them, and the count kept for the stage.
#include <string>

#include "enemies/enemy_kinds_fixture.h"
#include "engine/animation/animator.h"
#include "engine/platform/random.h"
#include "game/app/game_manager.h"
#include "game/app/stage_scope_manager.h"
#include "game/enemies/enemy_boss3_component.h"
#include "game/enemies/enemy_boss3_manager.h"

namespace {

using nlohmann::json;

// A bunker at x: the spawner (a static box on the enemy layer with the shipped animator) and,
// beside it, its pool of `pool` chargers.
json Bunker(const std::string& name, float x, int pool, float openCloseDelay = 0.5f) {
    json enemies = json::array();
    for (int i = 0; i < pool; ++i) {
        enemies.push_back({{"template", "Enemies/Charger"}, {"name", "Charger " + std::to_string(i)}, {"active", false}});
    }
    return {{"name", name},
            {"position", {x, 0}},
            {"children",
             {{{"name", "Spawner"},
               {"tag", "Enemy"},
               {"layer", "Enemy"},
               {"components",
                {{{"type", "RigidBody2D"}, {"bodyType", "static"}},
                 {{"type", "BoxCollider2D"}, {"size", {2, 2}}, {"offset", {0, 1}}},
                 {{"type", "Animator"}, {"controller", "boss3_Spawner"}},
                 {{"type", "EnemyBoss3Component"}, {"enemyHp", 40}, {"openCloseDelay", openCloseDelay}, {"enemyPool", "Pool"}}}}},
              {{"name", "Pool"}, {"position", {-0.5, 0}}, {"children", enemies}}}}};
}

class Boss3Test : public EnemyKindsTest {
protected:
    void SetUp() override {
        EnemyKindsTest::SetUp();
        RegisterEnemySteps();
        EnemyBoss3Manager::Reset();
        GameManager::SetEnumGameState(EnumGameState::Playing);
        spawnHurtablePlayer({-30.0f, 0.0f});
    }

    EnemyBoss3Component* bunker(const std::string& name, float x, int pool, float openCloseDelay = 60.0f) {
        engine::Entity* e = build(Bunker(name, x, pool, openCloseDelay));
        runtime->runFrames(1);
        return e->find("Spawner")->getComponent<EnemyBoss3Component>();
    }

    static engine::Entity* pool(EnemyBoss3Component* spawner) { return spawner->entity().parent()->find("Pool"); }

    static engine::Entity* firstInactive(engine::Entity* pool) {
        for (const auto& child : pool->children()) {
            if (!child->activeSelf()) return child.get();
        }
        return nullptr;
    }
};

// The first bunker down counts a kill and wins nothing; the second counts another and wins.
TEST_F(Boss3Test, TheFirstSpawnerDownDoesNotWinTheSecondDoes) {
    EnemyBoss3Component* first = bunker("First", 0.0f, 1);
    EnemyBoss3Component* second = bunker("Second", 6.0f, 1);
    first->Damage(40.0f);
    EXPECT_FALSE(first->entity().activeSelf());
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::Playing);
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 1);

    second->Damage(40.0f);
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::GameOver);
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 2);
    EXPECT_EQ(feedback.count("music BgmWin once"), 1);
}

// Hits that land together on one bunker (two in a step, then a blast) destroy it once: one
// kill, and the other bunker still stands between the player and the win.
TEST_F(Boss3Test, ASpawnerHitTwiceInOneStepDiesOnce) {
    EnemyBoss3Component* first = bunker("First", 0.0f, 1);
    bunker("Second", 6.0f, 1);
    first->Damage(40.0f);
    first->Damage(40.0f);
    first->CheckEnemyHp();
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 1);
    EXPECT_EQ(feedback.count("sfx SfxBloodSplat at Spawner"), 1);
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::Playing);
}

// The count is the stage's: a new stage starts with none standing and none down.
TEST_F(Boss3Test, TheCountStartsAgainWithEveryStage) {
    EnemyBoss3Component* first = bunker("First", 0.0f, 1);
    bunker("Second", 6.0f, 1);
    first->Damage(40.0f);
    ASSERT_EQ(EnemyBoss3Manager::DestroyedCount(), 1);
    StageScopeManager::EnterStage();
    EXPECT_EQ(EnemyBoss3Manager::SpawnerCount(), 0);
    EXPECT_EQ(EnemyBoss3Manager::DestroyedCount(), 0);
}

// Open after the delay, and after as long again an enemy out and the shutter closing.
TEST_F(Boss3Test, OpensThenLetsOneOutAsItCloses) {
    EnemyBoss3Component* spawner = bunker("Bunker", 0.0f, 2, 0.5f);
    auto* animator = spawner->entity().getComponent<engine::Animator>();
    seconds(0.45);
    EXPECT_TRUE(animator->isInState("Closed"));
    EXPECT_EQ(firstInactive(pool(spawner)), pool(spawner)->child(0)) << "nobody out yet";
    seconds(0.1);
    EXPECT_TRUE(animator->isInState("Open"));
    seconds(0.5);
    EXPECT_TRUE(animator->isInState("Close"));
    int out = 0;
    for (const auto& child : pool(spawner)->children()) out += child->activeSelf() ? 1 : 0;
    EXPECT_EQ(out, 1);
}

// A pool of one lets its enemy out, where the pool stands, attacking at once; it comes out
// again only after it died, with its full health; and it keeps its place in the pool.
TEST_F(Boss3Test, APoolOfOneReleasesItsEnemyAgainOnlyAfterItDied) {
    EnemyBoss3Component* spawner = bunker("Bunker", 0.0f, 1);
    engine::Entity* charger = pool(spawner)->child(0);
    auto* enemy = charger->getComponent<BaseEnemy>();
    spawner->ThrowEnemy();
    ASSERT_TRUE(charger->activeSelf());
    EXPECT_EQ(charger->localPosition(), (engine::Vec2{0.0f, 0.0f}));
    EXPECT_TRUE(enemy->IsNonStopAttack()) << "it attacks without seeing the player";
    EXPECT_EQ(charger->siblingIndex(), 0);

    runtime->runFrames(20);
    const engine::Vec2 away = charger->position();
    spawner->ThrowEnemy();
    EXPECT_EQ(charger->position(), away) << "still out: nothing to let out";

    enemy->Damage(enemy->enemyHp);
    ASSERT_FALSE(charger->activeSelf());
    spawner->ThrowEnemy();
    EXPECT_TRUE(charger->activeSelf());
    EXPECT_FLOAT_EQ(enemy->GetEnemyHp(), enemy->enemyHp);
    EXPECT_NEAR(charger->position().x, pool(spawner)->position().x, 1e-4f);
}

// Whoever comes out moves to a random place in the pool, never the last.
TEST_F(Boss3Test, TheLastPlaceInThePoolIsNeverDrawn) {
    engine::Random::seed(7);
    EnemyBoss3Component* spawner = bunker("Bunker", 0.0f, 4);
    engine::Entity* enemies = pool(spawner);
    std::set<int> places;
    for (int release = 0; release < 40; ++release) {
        engine::Entity* next = firstInactive(enemies);
        ASSERT_NE(next, nullptr);
        spawner->ThrowEnemy();
        ASSERT_TRUE(next->activeSelf());
        places.insert(next->siblingIndex());
        next->setActive(false);
    }
    EXPECT_EQ(places, (std::set<int>{0, 1, 2}));
}

}  // namespace
