// The first boss and the runner that chases the player through the stage before him, from
// their shipped templates on a stretch of ground, with the seeded random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "enemies/enemy_kinds_fixture.h"
#include "engine/animation/animator_controller.h"
#include "engine/physics/collider.h"
#include "engine/platform/random.h"
#include "game/app/boot/game_components.h"
#include "game/app/enum_game_state.h"
#include "game/combat/player_killer_component.h"
#include "game/app/game_manager.h"
#include "game/enemies/enemy_boss1_chase_component.h"
#include "game/enemies/enemy_boss1_component.h"
#include "game/player/virtual_camera_manager.h"
#include "game/stage/game_over_manager.h"

namespace {

using Attack = EnemyBoss1Component::Attack;

// A player to the right, beyond the boss's detection zone: the tests start his attacks
// themselves, at a moment they choose.
constexpr engine::Vec2 OutsideTheZone{18.0f, 4.0f};

class CountingEndScreen : public engine::Component, public IGameOverComponent {
public:
    int successes = 0;
    void MissionFail() override {}
    void MissionSuccess() override { ++successes; }
};

class CountingCamera : public engine::Component, public IVirtualCameraComponent {
public:
    std::vector<float> shakes;
    void Shake(float duration) override { shakes.push_back(duration); }
    void SetCameraFollow(engine::Entity*) override {}
};

// The first seed of the random source whose first draw is `attack`.
std::uint64_t SeedDrawingFirst(Attack attack) {
    for (std::uint64_t seed = 1; seed < 1000; ++seed) {
        engine::Random::seed(seed);
        if (EnemyBoss1Component::DrawAttack() == attack) return seed;
    }
    ADD_FAILURE() << "no seed draws attack " << static_cast<int>(attack) << " first";
    return 0;
}

class Boss1Test : public EnemyKindsTest {
protected:
    void SetUp() override {
        EnemyKindsTest::SetUp();
        GameManager::SetEnumGameState(EnumGameState::Playing);
        engine::Entity* holder = build({{"name", "End Screen"}});
        endScreen = holder->addComponent<CountingEndScreen>();
        GameOverManager::SetGameOverComponent(engine::Ref<IGameOverComponent>(endScreen));
        camera = holder->addComponent<CountingCamera>();
        VirtualCameraManager::SetVirtualCameraComponent(engine::Ref<IVirtualCameraComponent>(camera));
    }

    void TearDown() override {
        GameOverManager::Reset();
        VirtualCameraManager::SetVirtualCameraComponent({});
        EnemyKindsTest::TearDown();
    }

    EnemyBoss1Component* placeBoss(engine::Vec2 at = {0, 0}) {
        engine::Entity* e = place("Bosses/Boss1", "Boss", at);
        EXPECT_NE(e, nullptr);
        return e ? e->getComponent<EnemyBoss1Component>() : nullptr;
    }

    // Gives the boss's animators a controller without states, so the triggers he sets stay
    // set until the log reads them.
    void watchBoss(EnemyBoss1Component& boss) {
        static const auto stateless = engine::AnimatorController::fromJson(
            {{"parameters",
              {{{"name", "Run"}, {"type", "float"}, {"default", 0}},
               {{"name", "Jump"}, {"type", "float"}, {"default", 0}},
               {{"name", "Fire"}, {"type", "trigger"}},
               {{"name", "Grenade"}, {"type", "trigger"}}}},
             {"defaultState", "Still"},
             {"states", {{{"name", "Still"}, {"clip", {{"atlas", "bosses"}, {"animation", "boss/Boss1/idle"}}}}}}},
            "BossTriggerWatch");
        boss.animator->setController(stateless);
        boss.weaponFire->setController(stateless);
        muzzle = watchIndex(boss.weaponFire.get(), "Fire");
        body = watchIndex(boss.animator.get(), "Fire");
        grenades = watchIndex(boss.animator.get(), "Grenade");
    }

    std::size_t watchIndex(engine::Animator* animator, const char* trigger) {
        log->watches.push_back({animator, trigger, {}});
        return log->watches.size() - 1;
    }

    CountingEndScreen* endScreen = nullptr;
    CountingCamera* camera = nullptr;
    std::size_t muzzle = 0, body = 0, grenades = 0;
};

// Both build from their templates with the game's own components and nothing missing: the boss
// with his pools, muzzle and a body that hurts on contact; the runner as no enemy at all, so
// no shot, blast or autopilot takes it for one.
TEST_F(Boss1Test, TheTemplatesBuildWithTheirParts) {
    RegisterGameComponents();
    EnemyBoss1Component* boss = placeBoss();
    ASSERT_NE(boss, nullptr);
    engine::Entity* chaser = place("Bosses/Boss1Chase", "Chaser", {-20.0f, 0.0f});
    ASSERT_NE(chaser, nullptr);
    runtime->runFrames(2);
    EXPECT_TRUE(errors.empty()) << errors.front();

    EXPECT_EQ(boss->entity().tag(), "Enemy");
    EXPECT_TRUE(boss->weaponFire && boss->animator && boss->playerDetector && boss->groundChecker);
    ASSERT_TRUE(boss->bulletPool && boss->grenadePool);
    EXPECT_GT(boss->bulletPool->childCount(), 0u);
    EXPECT_LE(boss->bulletPool->childCount(), static_cast<std::size_t>(EnemyBoss1Component::MachineGunShots));
    EXPECT_EQ(boss->grenadePool->childCount(), static_cast<std::size_t>(EnemyBoss1Component::GrenadeThrows));
    engine::Entity* killer = boss->entity().find("Killer");
    ASSERT_NE(killer, nullptr);
    EXPECT_NE(killer->getComponent<PlayerKillerComponent>(), nullptr);
    EXPECT_TRUE(killer->getComponent<engine::Collider2D>()->enabled());
    EXPECT_FALSE(killer->compareTag("Killer")) << "the tag would kill the boss himself";

    EXPECT_EQ(chaser->getComponent<BaseEnemy>(), nullptr);
    EXPECT_FALSE(chaser->compareTag("Enemy"));
    EXPECT_FALSE(chaser->compareTag("Killer")) << "the tag would kill every enemy it runs through";
    EXPECT_NE(chaser->getComponent<PlayerKillerComponent>(), nullptr);
    EXPECT_TRUE(chaser->getComponent<engine::Collider2D>()->isTrigger) << "it runs through everything in its way";
}

// What each of the four attacks looks like from outside, starting attackDelay after the boss
// notices the player: the seeded source decides which one comes.
struct AttackCase {
    Attack attack;
    bool fires;                // "Fire" on the muzzle and on the boss, once per bullet in his pool
    std::size_t grenadeThrows;  // "Grenade" on the boss
    float runDuring;           // "Run" halfway through the attack
    float jumpDuring;          // "Jump" halfway through the attack
    bool movesTowardPlayer;    // horizontal speed toward the player halfway through
    float length;              // seconds after the wait
};

std::string AttackName(Attack attack) {
    static const char* const names[] = {"MachineGun", "Charge", "Grenades", "Jump"};
    return names[static_cast<int>(attack)];
}

void PrintTo(const AttackCase& c, std::ostream* os) { *os << AttackName(c.attack); }

class Boss1AttackTest : public Boss1Test, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(Boss1AttackTest, TheDrawnAttackComesAfterTheDelay) {
    const AttackCase& c = GetParam();
    const std::uint64_t seed = SeedDrawingFirst(c.attack);
    EnemyBoss1Component* boss = placeBoss();
    ASSERT_NE(boss, nullptr);
    boss->attackDelay = 0.5f;
    boss->moveDuration = 1.2f;
    boss->jumpDuration = 1.1f;
    watchBoss(*boss);
    // A burst longer than the pool fires what the pool holds and loses the rest, still taking
    // its full length.
    const std::size_t shots = std::min<std::size_t>(boss->bulletPool->childCount(), EnemyBoss1Component::MachineGunShots);
    spawnHurtablePlayer(OutsideTheZone);
    runtime->runFrames(1);
    engine::Random::seed(seed);
    boss->ForceAttack();

    seconds(boss->attackDelay - 0.05);
    EXPECT_TRUE(triggered(muzzle).empty() && triggered(grenades).empty()) << "nothing before the delay";
    EXPECT_FLOAT_EQ(velocityX(*boss), 0.0f);

    seconds(0.05 + c.length / 2);
    EXPECT_EQ(boss->CurrentAttack(), c.attack);
    EXPECT_FLOAT_EQ(boss->animator->getFloat("Run"), c.runDuring);
    EXPECT_FLOAT_EQ(boss->animator->getFloat("Jump"), c.jumpDuring);
    EXPECT_EQ(velocityX(*boss) > 0.5f, c.movesTowardPlayer);

    seconds(c.length / 2 - 0.05);
    EXPECT_EQ(boss->AttacksStarted(), 1) << "the attack lasts its length";

    seconds(0.1);
    EXPECT_EQ(boss->AttacksStarted(), 2) << "the next cycle starts at once";
    EXPECT_EQ(triggered(muzzle).size(), c.fires ? shots : 0u);
    EXPECT_EQ(triggered(body), triggered(muzzle));
    EXPECT_EQ(triggered(grenades).size(), c.grenadeThrows);
    EXPECT_FLOAT_EQ(boss->animator->getFloat("Run"), 0.0f);
    EXPECT_FLOAT_EQ(boss->animator->getFloat("Jump"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, Boss1AttackTest,
    ::testing::Values(AttackCase{Attack::MachineGun, true, 0, 0.0f, 0.0f, false, 1.5f},
                      AttackCase{Attack::Charge, false, 0, 1.0f, 0.0f, true, 1.2f},
                      AttackCase{Attack::Grenades, false, 3, 0.0f, 0.0f, false, 1.0f},
                      AttackCase{Attack::Jump, false, 0, 0.0f, 1.0f, true, 1.1f}),
    [](const auto& info) { return AttackName(info.param.attack); });

// The same seed gives the same fight: the attacks follow the source's draws, repeats included.
TEST_F(Boss1Test, TheAttacksFollowTheSeededDraws) {
    engine::Random::seed(11);
    std::vector<Attack> expected;
    for (int i = 0; i < 8; ++i) expected.push_back(EnemyBoss1Component::DrawAttack());

    EnemyBoss1Component* boss = placeBoss();
    ASSERT_NE(boss, nullptr);
    boss->attackDelay = 0.2f;
    spawnHurtablePlayer(OutsideTheZone);
    runtime->runFrames(1);
    engine::Random::seed(11);
    boss->ForceAttack();
    std::vector<Attack> seen = {boss->CurrentAttack()};
    for (int frame = 0; frame < 60 * 30 && seen.size() < expected.size(); ++frame) {
        const int before = boss->AttacksStarted();
        runtime->runFrames(1);
        if (boss->AttacksStarted() > before) seen.push_back(boss->CurrentAttack());
    }
    EXPECT_EQ(seen, expected);
}

// A shotgun blast lands several pellets in one physics step: one death, one kill, one win.
TEST_F(Boss1Test, SeveralLethalHitsInOneStepCountOneKill) {
    EnemyBoss1Component* boss = placeBoss({0, 0});
    ASSERT_NE(boss, nullptr);
    boss->attackDelay = 100.0f;
    runtime->runFrames(1);
    boss->Damage(boss->enemyHp - 5.0f);
    ASSERT_TRUE(boss->entity().activeSelf());
    for (float dy : {0.6f, 1.1f, 1.6f}) {
        engine::Entity* pellet = build({{"name", "Pellet"},
                                        {"tag", "PlayerBullet"},
                                        {"layer", "PlayerBullet"},
                                        {"position", {0.0f, dy}},
                                        {"components",
                                         {{{"type", "RigidBody2D"}, {"gravityScale", 0}},
                                          {{"type", "CircleCollider2D"}, {"isTrigger", true}, {"radius", 0.1}},
                                          {{"type", "EnemyDamagerComponent"}, {"isCustomDamage", true}, {"customDamage", 10}}}}});
        ASSERT_NE(pellet, nullptr);
    }
    runtime->runFrames(2);

    EXPECT_FALSE(boss->entity().activeSelf());
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 1);
    EXPECT_EQ(feedback.count("sfx SfxBloodSplat at Boss"), 1);
    EXPECT_EQ(endScreen->successes, 1);
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::GameOver);
}

// Killed in the middle of a charge: the stage is won at once and the charge goes no further.
TEST_F(Boss1Test, KilledDuringAnAttackWinsTheStage) {
    EnemyBoss1Component* boss = placeBoss();
    ASSERT_NE(boss, nullptr);
    boss->attackDelay = 0.2f;
    spawnHurtablePlayer(OutsideTheZone);
    runtime->runFrames(1);
    engine::Random::seed(SeedDrawingFirst(Attack::Charge));
    boss->ForceAttack();
    seconds(0.5);
    ASSERT_GT(velocityX(*boss), 0.5f);
    boss->Damage(boss->enemyHp);
    EXPECT_FALSE(boss->entity().activeSelf());
    EXPECT_EQ(endScreen->successes, 1);
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 1);
    seconds(1.0);
    EXPECT_EQ(boss->AttacksStarted(), 1) << "a dead boss starts nothing more";
}

// The clips' events shake the camera for 0.3 seconds, the boss's and the runner's alike.
TEST_F(Boss1Test, TheShakeEventShakesTheCamera) {
    EnemyBoss1Component* boss = placeBoss();
    ASSERT_NE(boss, nullptr);
    auto* chaser = place("Bosses/Boss1Chase", "Chaser", {-20.0f, 0.0f})->getComponent<EnemyBoss1ChaseComponent>();
    ASSERT_NE(chaser, nullptr);
    EXPECT_TRUE(boss->onAnimationEvent("ShakeCamera"));
    EXPECT_FALSE(boss->onAnimationEvent("Step"));
    EXPECT_TRUE(chaser->onAnimationEvent("ShakeCamera"));
    EXPECT_FALSE(chaser->onAnimationEvent("Step"));
    EXPECT_EQ(camera->shakes, (std::vector<float>{0.3f, 0.3f}));
}

class Boss1ChaseTest : public Boss1Test {
protected:
    EnemyBoss1ChaseComponent* placeChaser(engine::Vec2 at) {
        engine::Entity* e = place("Bosses/Boss1Chase", "Chaser", at);
        EXPECT_NE(e, nullptr);
        return e ? e->getComponent<EnemyBoss1ChaseComponent>() : nullptr;
    }
    static float speedX(const EnemyBoss1ChaseComponent& chaser) { return chaser.rigidbody2D->velocity().x; }
};

// Before any player is registered it stands where it was put; from the first step with a
// player it is placed 17 units behind them and runs at them.
TEST_F(Boss1ChaseTest, WithNoPlayerItStandsAndWithOneItRunsFromBehind) {
    EnemyBoss1ChaseComponent* chaser = placeChaser({2.0f, 1.0f});
    ASSERT_NE(chaser, nullptr);
    runtime->runFrames(30);
    EXPECT_FLOAT_EQ(chaser->entity().position().x, 2.0f);
    EXPECT_FLOAT_EQ(speedX(*chaser), 0.0f);
    EXPECT_FALSE(chaser->HasResetPosition());
    EXPECT_FLOAT_EQ(chaser->animator->getFloat("Run"), 1.0f) << "it looks as if it runs from the start";

    spawnHurtablePlayer({30.0f, 4.0f});
    runtime->runFrames(1);
    EXPECT_TRUE(chaser->HasResetPosition());
    EXPECT_NEAR(chaser->entity().position().x, 30.0f - 17.0f, 0.1f);
    EXPECT_FLOAT_EQ(chaser->entity().position().y, 1.0f) << "at its own height";
    EXPECT_FLOAT_EQ(speedX(*chaser), chaser->moveSpeed);
    EXPECT_FLOAT_EQ(chaser->entity().localScale().x, 1.0f);
}

// Each reappearance of the player (a respawn) puts it 17 units behind them again.
TEST_F(Boss1ChaseTest, AfterARespawnItIsPutBehindThePlayerAgain) {
    EnemyBoss1ChaseComponent* chaser = placeChaser({0.0f, 1.0f});
    ASSERT_NE(chaser, nullptr);
    engine::Entity* player = spawnHurtablePlayer({20.0f, 4.0f});
    seconds(1.0);
    const float ran = chaser->entity().position().x - 3.0f;
    EXPECT_NEAR(ran, chaser->moveSpeed * 1.0f, 0.2f);

    player->setActive(false);
    runtime->runFrames(2);
    EXPECT_FALSE(chaser->HasResetPosition());
    player->setPosition({50.0f, 4.0f});
    player->setActive(true);
    runtime->runFrames(1);
    EXPECT_NEAR(chaser->entity().position().x, 33.0f, 0.1f);
}

// A player at exactly its x: it turns left and runs toward negative x.
TEST_F(Boss1ChaseTest, APlayerLevelWithItSendsItLeft) {
    EnemyBoss1ChaseComponent* chaser = placeChaser({0.0f, 1.0f});
    ASSERT_NE(chaser, nullptr);
    engine::Entity* player = spawnHurtablePlayer({17.0f, 4.0f});
    runtime->runFrames(1);
    chaser->entity().setPosition({17.0f, 1.0f});
    player->setPosition({17.0f, 4.0f});
    runtime->runFrames(1);
    EXPECT_FLOAT_EQ(chaser->entity().localScale().x, -1.0f);
    EXPECT_FLOAT_EQ(speedX(*chaser), -chaser->moveSpeed);
}

// Its body hurts the player it runs into.
TEST_F(Boss1ChaseTest, RunningIntoThePlayerHurtsThem) {
    EnemyBoss1ChaseComponent* chaser = placeChaser({0.0f, 0.0f});
    ASSERT_NE(chaser, nullptr);
    engine::Entity* player = spawnHurtablePlayer({17.0f, 1.0f});
    seconds(17.0f / chaser->moveSpeed + 0.5f);
    EXPECT_EQ(HealthManager::GetHealth(), 2);
    EXPECT_LT(std::abs(chaser->entity().position().x - player->position().x), 2.0f);
}

}  // namespace
