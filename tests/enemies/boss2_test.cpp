// The second boss: the chain's timing along its path, the turns at the corners, each part's
// death (once, however many hits land in a step), the head's armour, the win, and the turret's
// aim and rhythm.
#include <cmath>
#include <string>
#include <vector>

#include "enemies/enemy_test_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/time/time.h"
#include "game/app/game_manager.h"
#include "game/enemies/enemy_boss2_armor_component.h"
#include "game/enemies/enemy_boss2_body_component.h"
#include "game/enemies/enemy_boss2_component.h"
#include "game/enemies/enemy_boss2_head_component.h"
#include "game/enemies/enemy_boss2_weapon_component.h"

namespace {

using nlohmann::json;

constexpr int kSegments = 5;

// A projectile's end: gone on its first contact, as the game's bullets are.
class EndsOnFirstHit : public engine::Component {
public:
    void onCollisionEnter(const engine::Contact2D&) override { entity().setActive(false); }
    void onTriggerEnter(const engine::Contact2D&) override { entity().setActive(false); }
};

// One part of the chain: a kinematic body off the player's layer with a solid box, as the
// shipped boss has them.
json Part(const std::string& name, json component, bool colliderOn = true) {
    json box = {{"type", "BoxCollider2D"}, {"size", {1.2, 1.0}}};
    if (!colliderOn) box["enabled"] = false;
    return {{"name", name},
            {"tag", "Enemy"},
            {"layer", "Flyer"},
            {"components", {{{"type", "RigidBody2D"}, {"bodyType", "kinematic"}}, box, component}}};
}

std::vector<std::string> SegmentNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= kSegments; ++i) names.push_back("Body " + std::to_string(i));
    return names;
}

// A boss whose path runs from its root (its top right) down 4, left 10, up 4 and back, with
// `points` of the four path points named.
json Boss(int points = 4) {
    const std::vector<std::string> allPoints = {"Path/P0", "Path/P1", "Path/P2", "Path/P3"};
    json children = json::array({{{"name", "Path"},
                                  {"children",
                                   {{{"name", "P0"}, {"position", {0, -4}}},
                                    {{"name", "P1"}, {"position", {-10, -4}}},
                                    {{"name", "P2"}, {"position", {-10, 0}}},
                                    {{"name", "P3"}, {"position", {0, 0}}}}}}});
    for (const std::string& name : SegmentNames()) {
        children.push_back(Part(name, {{"type", "EnemyBoss2BodyComponent"}, {"enemyHp", 20}}));
    }
    children.push_back(Part("Head",
                            {{"type", "EnemyBoss2HeadComponent"}, {"enemyHp", 30}, {"enemyBoss2BodyComponents", SegmentNames()}},
                            false));
    children.push_back(Part("Armor", {{"type", "EnemyBoss2ArmorComponent"}, {"enemyHp", 25}, {"enemyBoss2HeadComponent", "Head"}}));
    return {{"name", "Boss2"},
            {"position", {20, 8}},
            {"components",
             {{{"type", "EnemyBoss2Component"},
               {"points", std::vector<std::string>(allPoints.begin(), allPoints.begin() + points)},
               {"enemyBoss2HeadComponent", "Head"},
               {"enemyBoss2ArmorComponent", "Armor"},
               {"enemyBoss2BodyComponents", SegmentNames()}}}},
            {"children", children}};
}

class Boss2Test : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        GameManager::SetEnumGameState(EnumGameState::Playing);
    }

    engine::Entity* placeBoss(int points = 4) {
        boss = build(Boss(points));
        runtime->runFrames(1);
        return boss;
    }

    // The boss with its chain spread out along the bottom of its path, each part clear of the
    // next.
    engine::Entity* spreadOutBoss() {
        placeBoss();
        seconds(3.5);
        return boss;
    }

    engine::Entity* part(const std::string& name) const { return boss->find(name); }
    template <class T>
    T* partComponent(const std::string& name) const {
        return part(name)->getComponent<T>();
    }

    // A player's shot doing `damage`, flying at `velocity` from `at`.
    engine::Entity* shot(engine::Vec2 at, engine::Vec2 velocity, int damage) {
        engine::Entity* e = build({{"name", "Shot"},
                                   {"tag", "PlayerBullet"},
                                   {"layer", "PlayerBullet"},
                                   {"position", {at.x, at.y}},
                                   {"components",
                                    {{{"type", "RigidBody2D"}, {"gravityScale", 0}, {"continuous", true}},
                                     {{"type", "BoxCollider2D"}, {"size", {0.2, 0.1}}, {"density", 0.05}},
                                     {{"type", "EnemyDamagerComponent"}, {"isCustomDamage", true}, {"customDamage", damage}}}}});
        e->getComponent<engine::RigidBody2D>()->setVelocity(velocity);
        e->addComponent<EndsOnFirstHit>();
        return e;
    }

    // Two shots that meet the part from both sides in the same physics step.
    void twoShotsInOneStep(engine::Entity* target, int damage) {
        const engine::Vec2 at = target->position();
        shot(at + engine::Vec2{-1.0f, 0.0f}, {30.0f, 0.0f}, damage);
        shot(at + engine::Vec2{1.0f, 0.0f}, {-30.0f, 0.0f}, damage);
        runtime->runFrames(3);
    }

    engine::Entity* boss = nullptr;
};

// ---------------------------------------------------------------- the path

struct StartCase {
    const char* part;
    double seconds;  // after the boss became active
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.part; }

class Boss2StartTest : public Boss2Test, public ::testing::WithParamInterface<StartCase> {};

// The head and armour set off at once; the first segment 0.8 seconds after them, each further
// one 0.6 seconds after the one before (the fifth 3.2 seconds after).
TEST_P(Boss2StartTest, PartSetsOffOnTime) {
    const engine::Vec2 start{20, 8};  // where every part stands when the boss comes in
    placeBoss();
    const double margin = 3.0 * engine::Time::fixedDeltaTime();
    if (GetParam().seconds > 0.0) {
        seconds(GetParam().seconds - margin);
        EXPECT_EQ(part(GetParam().part)->position(), start) << "still waiting";
        seconds(2.0 * margin);
    }
    EXPECT_LT(part(GetParam().part)->position().y, start.y) << "on its way down the first leg";
}

INSTANTIATE_TEST_SUITE_P(Chain, Boss2StartTest,
                         ::testing::Values(StartCase{"Head", 0.0}, StartCase{"Armor", 0.0}, StartCase{"Body 1", 0.8},
                                           StartCase{"Body 2", 1.4}, StartCase{"Body 5", 3.2}),
                         [](const auto& info) {
                             std::string name = info.param.part;
                             std::erase(name, ' ');
                             return name;
                         });

// Each part runs the whole path round and round at Speed, and turns its right axis back along
// the leg it is on at each corner (its art faces the way it flies).
TEST_F(Boss2Test, PartsGoRoundThePathTurningAtTheCorners) {
    placeBoss();
    engine::Entity* head = part("Head");
    const float round = 2.0f * (10.0f + 4.0f) / EnemyBoss2Component::Speed;
    struct Stop {
        float seconds;
        engine::Vec2 at;
        float rotation;
    };
    const std::vector<Stop> stops = {
        {2.0f / 3.0f, {20, 6}, 90},        // down the right side
        {4.0f / 3.0f + 1.0f, {17, 4}, 0},  // left along the bottom
        {5.5f, {10, 6.5f}, -90},           // up the left side
        {8.0f, {16, 8}, 180},              // right along the top
    };
    double now = engine::Time::time();
    for (const Stop& stop : stops) {
        seconds(stop.seconds - (engine::Time::time() - now));
        EXPECT_NEAR(head->position().x, stop.at.x, 0.1f) << "at " << stop.seconds << " s";
        EXPECT_NEAR(head->position().y, stop.at.y, 0.1f) << "at " << stop.seconds << " s";
        EXPECT_NEAR(std::remainder(head->rotation() - stop.rotation, 360.0f), 0.0f, 0.5f) << "at " << stop.seconds << " s";
    }
    seconds(round - (engine::Time::time() - now) + 2.0f / 3.0f);
    EXPECT_NEAR(head->position().x, 20.0f, 0.1f) << "the second round";
    EXPECT_NEAR(head->position().y, 6.0f, 0.1f);
    EXPECT_NEAR(std::remainder(head->rotation() - 90.0f, 360.0f), 0.0f, 0.5f);
}

// Fewer than four points: the boss says so and stays where it is.
TEST_F(Boss2Test, APathWithFewerThanFourPointsDoesNotMove) {
    placeBoss(3);
    const engine::Vec2 start = part("Head")->position();
    seconds(2.0);
    EXPECT_EQ(part("Head")->position(), start);
    EXPECT_FALSE(boss->getComponent<EnemyBoss2Component>()->IsMoving());
    EXPECT_TRUE(logged(errors, "its path has 3 points, it needs 4"));
}

struct TurnCase {
    const char* name;
    engine::Vec2 partAt;
    int index;
    float expected;  // degrees; the part starts at 33
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class Boss2TurnTest : public Boss2Test, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Boss2TurnTest, TurnsAlongPositionLessThePoint) {
    engine::Entity* e = runtime->createEntity("Part");
    e->setPosition(GetParam().partAt);
    e->setRotation(33.0f);
    const std::array<engine::Vec2, 4> paths = {engine::Vec2{0, 0}, engine::Vec2{4, 0}, engine::Vec2{4, 4}, engine::Vec2{0, 4}};
    EnemyBoss2Component::TurnAtWaypoint(*e, paths, GetParam().index);
    EXPECT_FALSE(std::isnan(e->rotation()));
    EXPECT_NEAR(std::remainder(e->rotation() - GetParam().expected, 360.0f), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, Boss2TurnTest,
    ::testing::Values(TurnCase{"AwayFromTheNextPoint", {2, 0}, 1, 180}, TurnCase{"StraightUp", {4, 2}, 1, 90},
                      TurnCase{"OnThePointItKeepsItsHeading", {4, 4}, 2, 33},
                      TurnCase{"AnIndexBeforeTheFirstTurnsNothing", {2, 0}, -1, 33},
                      TurnCase{"AnIndexAfterTheLastTurnsNothing", {2, 0}, 4, 33}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- hits and deaths

// The head's collider is off while the armour stands: nothing reaches the head. The armour's
// fall turns it on, and the next shot at the head does damage.
TEST_F(Boss2Test, ArmourShieldsTheHeadUntilItFalls) {
    spreadOutBoss();
    auto* head = partComponent<EnemyBoss2HeadComponent>("Head");
    auto* armour = partComponent<EnemyBoss2ArmorComponent>("Armor");
    ASSERT_NE(head->HitCollider(), nullptr);
    EXPECT_FALSE(head->HitCollider()->enabled());

    shot(part("Head")->position() + engine::Vec2{-2.0f, 0.0f}, {30.0f, 0.0f}, 10);
    runtime->runFrames(5);
    EXPECT_FLOAT_EQ(head->enemyHp, 30.0f) << "the armour took it";
    EXPECT_FLOAT_EQ(armour->enemyHp, 15.0f);

    armour->Damage(15.0f);
    EXPECT_FALSE(part("Armor")->activeSelf());
    EXPECT_TRUE(head->HitCollider()->enabled());
    shot(part("Head")->position() + engine::Vec2{-2.0f, 0.0f}, {30.0f, 0.0f}, 10);
    runtime->runFrames(5);
    EXPECT_FLOAT_EQ(head->enemyHp, 20.0f);
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 0) << "the armour counts nothing";
}

struct DeathCase {
    const char* part;
    std::string death;  // the part's own sound when it goes
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.part; }

class Boss2DeathTest : public Boss2Test, public ::testing::WithParamInterface<DeathCase> {};

// Two shots that would each finish the part, in one physics step, and a blast on top: it goes
// once, with one death sound; the head's death counts one kill and wins once.
TEST_P(Boss2DeathTest, APartHitTwiceInOneStepDiesOnce) {
    spreadOutBoss();
    if (std::string(GetParam().part) == "Head") partComponent<EnemyBoss2ArmorComponent>("Armor")->Damage(100.0f);
    engine::Entity* target = part(GetParam().part);
    feedback.events.clear();
    twoShotsInOneStep(target, 100);
    target->getComponent<EnemyBoss2PartComponent>()->Damage(100.0f);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_EQ(feedback.count("sfx SfxBloodSplat at " + std::string(GetParam().part)), 1);
    const bool head = std::string(GetParam().part) == "Head";
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), head ? 1 : 0);
    EXPECT_EQ(feedback.count("music BgmWin once"), head ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Parts, Boss2DeathTest,
                         ::testing::Values(DeathCase{"Head", {}}, DeathCase{"Armor", {}}, DeathCase{"Body 3", {}}),
                         [](const auto& info) {
                             std::string name = info.param.part;
                             std::erase(name, ' ');
                             return name;
                         });

// Segments shot off before the head dies stay gone; the head's death destroys only the ones
// left, counts the boss as one kill and wins the stage.
TEST_F(Boss2Test, HeadDeathTakesTheSegmentsLeftAndWinsWithOneKill) {
    placeBoss();
    partComponent<EnemyBoss2BodyComponent>("Body 2")->Damage(20.0f);
    partComponent<EnemyBoss2BodyComponent>("Body 4")->Damage(25.0f);
    partComponent<EnemyBoss2ArmorComponent>("Armor")->Damage(25.0f);
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 0) << "segments count nothing";
    feedback.events.clear();

    partComponent<EnemyBoss2HeadComponent>("Head")->Damage(30.0f);
    for (const std::string& name : SegmentNames()) EXPECT_FALSE(part(name)->activeSelf()) << name;
    EXPECT_FALSE(part("Head")->activeSelf());
    EXPECT_EQ(feedback.soundTexts(),
              (std::vector<std::string>{"sfx SfxBloodSplat at Body 1", "sfx SfxBloodSplat at Body 3", "sfx SfxBloodSplat at Body 5",
                                        "sfx SfxBloodSplat at Head", "music BgmWin once"}));
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 1);
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::GameOver);
}

// Something that kills (a rock thrown up, say) takes a part's health at once: it dies without
// the blood splat of a hit.
TEST_F(Boss2Test, AKillerTakesAPartAtOnce) {
    spreadOutBoss();
    feedback.events.clear();
    const engine::Vec2 at = part("Body 1")->position();
    engine::Entity* rock = build({{"name", "Rock"},
                                  {"tag", "Killer"},
                                  {"layer", "Default"},
                                  {"position", {at.x, at.y - 1.5}},
                                  {"components", {{{"type", "RigidBody2D"}, {"gravityScale", 0}},
                                                  {{"type", "BoxCollider2D"}, {"size", {0.4, 0.4}}}}}});
    rock->getComponent<engine::RigidBody2D>()->setVelocity({0.0f, 20.0f});
    rock->addComponent<EndsOnFirstHit>();
    runtime->runFrames(6);
    EXPECT_FALSE(part("Body 1")->activeSelf());
    EXPECT_EQ(feedback.count("effect BloodSplat at Body 1"), 1) << "only the one of its destruction";
    for (const char* other : {"Body 2", "Body 3", "Head"}) EXPECT_TRUE(part(other)->activeSelf()) << other;
}

// ---------------------------------------------------------------- the turret

struct AimCase {
    const char* name;
    bool player;              // a registered, shown local player
    engine::Vec2 playerAt;    // the turret stands at the origin, aiming along +x
    float turnRate, seconds;
    float expected;           // degrees
};

void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class Boss2AimTest : public Boss2Test, public ::testing::WithParamInterface<AimCase> {};

// The aim of one frame: from its right axis toward the player by turnRate x the frame (at most
// all the way), normalised; no player to see, or one standing right on it, and it holds.
TEST_P(Boss2AimTest, TurnsTowardTheLocalPlayer) {
    if (GetParam().player) spawnPlayer(GetParam().playerAt);
    engine::Entity* e = runtime->createEntity("Turret");
    auto* turret = e->addComponent<EnemyBoss2WeaponComponent>();
    turret->turnRate = GetParam().turnRate;
    turret->Aim(GetParam().seconds);
    EXPECT_FALSE(std::isnan(e->rotation()));
    EXPECT_NEAR(e->rotation(), GetParam().expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Aim, Boss2AimTest,
    ::testing::Values(
        // lerp((1, 0), (0, 10), 0.1) = (0.9, 1): 48.01 degrees
        AimCase{"PartOfTheWayInAFrame", true, {0, 10}, 1.0f, 0.1f, std::atan2(1.0f, 0.9f) * engine::kRadToDeg},
        AimCase{"AFractionOfOneSnapsOntoThePlayer", true, {0, 10}, 10.0f, 0.1f, 90.0f},
        AimCase{"MoreThanOneIsHeldToOne", true, {-3, -3}, 100.0f, 0.1f, -135.0f},
        AimCase{"NoPlayerHoldsTheAim", false, {0, 10}, 10.0f, 0.1f, 0.0f},
        AimCase{"APlayerOnTheTurretHoldsTheAim", true, {0, 0}, 10.0f, 0.1f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A player who is hidden (dying, respawning) is not aimed at.
TEST_F(Boss2Test, AHiddenPlayerIsNotAimedAt) {
    engine::Entity* player = spawnPlayer({0, 10});
    player->setActive(false);
    engine::Entity* e = runtime->createEntity("Turret");
    auto* turret = e->addComponent<EnemyBoss2WeaponComponent>();
    turret->turnRate = 10.0f;
    turret->Aim(0.1f);
    EXPECT_FLOAT_EQ(e->rotation(), 0.0f);
}

// From its first activation it fires every attackDelay with the trigger "Fire", one bullet a
// shot from its pool, skipping shots while the pool is spent, and stops when deactivated.
TEST_F(Boss2Test, TurretFiresOnItsRhythmUntilItGoes) {
    engine::Entity* e = build({{"name", "Turret"},
                               {"components",
                                {{{"type", "EnemyBoss2WeaponComponent"}, {"attackDelay", 0.5}, {"bulletPool", "Pool"}}}},
                               {"children",
                                {{{"name", "Pool"},
                                  {"children",
                                   {{{"name", "B1"}, {"active", false}}, {{"name", "B2"}, {"active", false}}}}}}}});
    engine::Entity* pool = e->find("Pool");
    auto fired = [&] {
        int n = 0;
        for (const auto& b : pool->children()) n += b->activeSelf() ? 1 : 0;
        return n;
    };
    seconds(0.45);
    EXPECT_EQ(fired(), 0);
    seconds(0.1);
    EXPECT_EQ(fired(), 1);
    seconds(1.0);
    EXPECT_EQ(fired(), 2) << "the third shot finds the pool spent";
    pool->child(0)->setActive(false);
    e->setActive(false);
    seconds(1.0);
    EXPECT_EQ(fired(), 1) << "a turret gone with its segment fires no more";
}

}  // namespace
