#include <gtest/gtest.h>

#include <string>

#include "enemies/enemy_kinds_fixture.h"
#include "engine/physics/collider.h"
#include "game/enemies/charging_enemy.h"
#include "game/enemies/enemy_actions.h"

namespace {

// A kind whose cycle has nothing to wait for: it only counts its cycles.
class RestlessEnemy : public BaseEnemy {
public:
    int cycles = 0;

protected:
    engine::Routine Move() override { co_return; }
    engine::Routine NonStopAttackCoroutine() override {
        const EnemyCycle cycle;
        ++cycles;
        co_await RestartCycle(*this, cycle, [this] { return NonStopAttackCoroutine(); });
    }
};

using AttackCycleTest = EnemyKindsTest;

// Without any wait in it, a cycle still repeats only once per frame, and stops with its enemy.
TEST_F(AttackCycleTest, CycleWithoutWaitsRepeatsOncePerFrame) {
    auto* enemy = build({{"name", "Restless"}})->addComponent<RestlessEnemy>();
    runtime->runFrames(1);
    enemy->ForceAttack();
    EXPECT_EQ(enemy->cycles, 1);
    runtime->runFrames(5);
    EXPECT_EQ(enemy->cycles, 6);

    enemy->entity().setActive(false);
    enemy->entity().setActive(true);
    runtime->runFrames(5);
    EXPECT_EQ(enemy->cycles, 6);
}

struct KindCase {
    const char* name;
    const char* poolPath;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class DeactivatedDuringWaitTest : public EnemyKindsTest, public ::testing::WithParamInterface<KindCase> {};

// Deactivated (and brought back) while it waits out attackDelay, an enemy starts no further
// cycle: no shot, no throw, no charge.
TEST_P(DeactivatedDuringWaitTest, StartsNoFurtherCycle) {
    const KindCase& c = GetParam();
    auto* enemy = placeKind<BaseEnemy>(c.name);
    ASSERT_NE(enemy, nullptr);
    enemy->attackDelay = 1.0f;
    engine::Entity* pool = c.poolPath ? enemy->entity().find(c.poolPath) : nullptr;
    const std::size_t projectiles = pool ? pool->childCount() : 0;
    spawnHurtablePlayer({-4.0f, 3.0f});

    seconds(0.5);
    ASSERT_TRUE(enemy->IsNonStopAttack());
    enemy->entity().setActive(false);
    seconds(0.2);
    enemy->entity().setActive(true);
    seconds(4.0);

    if (pool) {
        EXPECT_EQ(pool->childCount(), projectiles);
    }
    EXPECT_FLOAT_EQ(velocityX(*enemy), 0.0f);
    if (auto* charger = dynamic_cast<ChargingEnemy*>(enemy)) {
        EXPECT_FALSE(charger->playerKiller->enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(StageEnemies, DeactivatedDuringWaitTest,
                         ::testing::Values(KindCase{"Rifleman", "BulletPool"}, KindCase{"BurstRifleman", "BulletPool"},
                                           KindCase{"Grenadier", "GrenadePool"}, KindCase{"Gunner", "BulletPool"},
                                           KindCase{"Charger", nullptr}, KindCase{"Bomber", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
