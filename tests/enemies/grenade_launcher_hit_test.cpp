// The grenade launcher's shell striking an enemy: the shell itself and then its blast.
#include <gtest/gtest.h>

#include "enemies/enemy_kinds_fixture.h"
#include "engine/physics/physics_world.h"
#include "game/enemies/enemy2_component.h"
#include "game/enemies/enemy_damager_component.h"

namespace {

using GrenadeLauncherHitTest = EnemyKindsTest;

// A shell that flies into an enemy hurts it twice: once by its own body, tagged as a player
// projectile with the launcher's damage, and once by the blast it sets off there.
TEST_F(GrenadeLauncherHitTest, ADirectHitDamagesByTheShellAndByItsBlast) {
    runtime->physics().setGravity({0.0f, -20.0f});
    auto* target = placeKind<Enemy2Component>("Charger", {3.0f, 0.0f});
    ASSERT_NE(target, nullptr);
    target->attackDelay = 1000.0f;
    target->enemyHp = 1000.0f;
    target->Reset();
    engine::Entity* launcher = place("Weapons/GrenadeLauncher", "Launcher", {0.0f, 0.8f});
    ASSERT_NE(launcher, nullptr);
    runtime->runFrames(2);

    engine::Entity* shell = launcher->find("BulletPool")->child(0);
    ASSERT_TRUE(shell->compareTag("PlayerBullet"));
    auto* damager = shell->getComponent<EnemyDamagerComponent>();
    ASSERT_NE(damager, nullptr);
    EXPECT_TRUE(damager->isWeapon);
    EXPECT_EQ(damager->enumWeapon, EnumWeapon::GrenadeLauncher);
    const float perHit = damager->GetDamage();
    ASSERT_GT(perHit, 0.0f);

    shell->setActive(true);  // launched as the launcher's pool shot launches it
    seconds(0.5);
    EXPECT_FLOAT_EQ(target->GetEnemyHp(), target->enemyHp - 2 * perHit);
    EXPECT_EQ(feedback.count("effect BloodSplat at Charger"), 2);
}

}  // namespace
