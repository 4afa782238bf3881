/*
 * Builds each stage enemy from its template and checks the wiring and balance that its code relies
 * on. One parameterized test runs per template: it places the enemy, lets it start, checks the
 * parts common to all enemies, then follows one of two branches. Kinds with a pool path must be
 * linked to their own stocked pool of projectiles, and the others must carry a disabled killer
 * collider. No player is spawned, so the checks see the enemy at rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemies/enemy_kinds_fixture.h"
#include "engine/physics/collider.h"
#include "game/app/boot/game_components.h"
#include "game/combat/player_killer_component.h"
#include "game/enemies/charging_enemy.h"
#include "game/enemies/enemy10_component.h"
#include "game/enemies/enemy11_component.h"
#include "game/enemies/enemy12_component.h"
#include "game/enemies/enemy4_component.h"
#include "game/enemies/enemy6_component.h"
#include "game/enemies/enemy8_component.h"
#include "game/enemies/enemy9_component.h"
#include "game/enemies/patrolling_shooter.h"
#include "game/enemies/pouncing_enemy.h"

namespace {

struct TemplateCase {
    const char* name;
    const char* poolPath;  // nullptr: a kind that hurts through its killer collider
};

// The killer collider of the kinds that hurt with their bodies.
engine::Collider2D* KillerOf(engine::Entity& enemy) {
    // The first matching component decides. The result is null when no listed kind is present or
    // its link is empty, so the caller must check it.
    if (auto* charger = enemy.getComponent<ChargingEnemy>()) return charger->playerKiller.get();
    if (auto* pouncer = enemy.getComponent<PouncingEnemy>()) return pouncer->playerKiller.get();
    if (auto* flyer = enemy.getComponent<Enemy11Component>()) return flyer->playerKiller.get();
    if (auto* popUp = enemy.getComponent<Enemy9Component>()) return popUp->playerKiller.get();
    return nullptr;
}

// GoogleTest finds this through the namespace of TemplateCase and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class EnemyTemplateTest : public EnemyKindsTest, public ::testing::WithParamInterface<TemplateCase> {
protected:
    // The registration has to be finished before the test body places a template, since building
    // one looks up its component types.
    void SetUp() override {
        EnemyKindsTest::SetUp();
        RegisterGameComponents();
    }
};

// Every stage enemy builds from its template with the game's own components, without a
// content error, and carries what it attacks with.
TEST_P(EnemyTemplateTest, BuildsWithItsPoolOrKiller) {
    const TemplateCase& c = GetParam();
    engine::Entity* enemy = place(std::string("Enemies/") + c.name, c.name);
    ASSERT_NE(enemy, nullptr);
    // Gives the components time to start, so that problems they report then are in the list as
    // well as those from building.
    runtime->runFrames(2);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();

    auto* base = enemy->getComponent<BaseEnemy>();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(enemy->tag(), "Enemy");
    EXPECT_TRUE(base->rigidbody2D);
    EXPECT_TRUE(base->animator);
    EXPECT_TRUE(base->playerDetector);
    EXPECT_TRUE(base->groundChecker);
    // A new player's default gun (10 damage a shot at level 1) needs two to four shots.
    const int shots = static_cast<int>(std::ceil(base->enemyHp / 10.0f));
    // Rounding up turns these bounds into health above 10 and up to 40: 25 health is 2.5 shots, so
    // 3.
    EXPECT_GE(shots, 2);
    EXPECT_LE(shots, 4);
    EXPECT_GE(base->attackDelay, 1.5f);
    EXPECT_LE(base->attackDelay, 2.5f);

    if (c.poolPath) {
        engine::Entity* pool = enemy->find(c.poolPath);
        ASSERT_NE(pool, nullptr);
        // The pool must hold projectiles from the start, and all of them must be inactive because
        // nothing has been fired yet.
        EXPECT_GT(pool->childCount(), 0u);
        for (const auto& projectile : pool->children()) EXPECT_FALSE(projectile->activeSelf());
        // Stays null if none of the shooting kinds below is found, which then fails the comparison
        // with the pool. The comparison also catches a link to a pool other than the one under
        // this enemy.
        engine::Entity* linked = nullptr;
        if (auto* shooter = enemy->getComponent<PatrollingShooter>()) {
            linked = shooter->bulletPool.get();
            EXPECT_TRUE(shooter->weaponFire);
        }
        if (auto* grenadier = enemy->getComponent<Enemy4Component>()) linked = grenadier->grenadePool.get();
        if (auto* gunner = enemy->getComponent<Enemy10Component>()) linked = gunner->bulletPool.get();
        if (auto* hopper = enemy->getComponent<Enemy6Component>()) linked = hopper->bulletPool.get();
        if (auto* hopper = enemy->getComponent<Enemy12Component>()) linked = hopper->grenadePool.get();
        EXPECT_EQ(linked, pool);
    } else {
        engine::Collider2D* killer = KillerOf(*enemy);
        ASSERT_NE(killer, nullptr);
        EXPECT_FALSE(killer->enabled()) << "harmless until it attacks";
        // A trigger reports overlaps without pushing the bodies apart.
        EXPECT_TRUE(killer->isTrigger);
        // Looked up on the collider's own entity, which may be a child of the enemy.
        EXPECT_NE(killer->entity().getComponent<PlayerKillerComponent>(), nullptr);
        EXPECT_FALSE(killer->entity().compareTag("Killer")) << "the tag would kill the enemy itself";
        if (auto* bomber = enemy->getComponent<Enemy8Component>()) {
            EXPECT_TRUE(bomber->playerKillerComponent);
        }
    }
}

// Each name serves as template path, entity name and test suffix, so it must be unique and contain
// only letters, digits or underscores. A new kind needs a row here and, if its component is not
// yet looked up, a branch in the pool links or in KillerOf.
INSTANTIATE_TEST_SUITE_P(StageEnemies, EnemyTemplateTest,
                         ::testing::Values(TemplateCase{"Rifleman", "BulletPool"},
                                           TemplateCase{"BurstRifleman", "BulletPool"},
                                           TemplateCase{"Grenadier", "GrenadePool"},
                                           TemplateCase{"Gunner", "BulletPool"}, TemplateCase{"Charger", nullptr},
                                           TemplateCase{"Bomber", nullptr}, TemplateCase{"Pouncer", nullptr},
                                           TemplateCase{"Brute", nullptr}, TemplateCase{"Raider", nullptr},
                                           TemplateCase{"HopGunner", "BulletPool"},
                                           TemplateCase{"HopGrenadier", "GrenadePool"},
                                           TemplateCase{"JetTrooper", nullptr}, TemplateCase{"Lurker", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
