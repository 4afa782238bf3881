/*
 * Follows grenades from the stock that pays for a throw to the blast that ends them. Tests arm a
 * soldier with a thrower, call Grenade() on it, step the game, and read the stock in
 * GrenadeManager, the live grenades at the scene root and the recorded effects. The kinds differ
 * in what sets them off: a fuse lit by the first contact, the hit itself, or an enemy's touch.
 * After the blast a grenade returns to the pool of its thrower, if that thrower is still there.
 */
#include "game/combat/base_grenade.h"
#include "weapon_test_fixture.h"

class GrenadeTest : public WeaponTest {
protected:
    // A soldier standing on a floor (top at y = 0), holding a thrower of `kind` with
    // `poolSize` grenades of `grenadeDefinition`.
    TestSoldier* armed(EnumGrenade kind, const nlohmann::json& grenadeDefinition, int poolSize = 3) {
        // The template has to be set before SetGrenade asks for this kind.
        useThrowerTemplate(kind, thrower(grenadeDefinition, poolSize));
        wall({0.0f, -0.5f}, {40.0f, 1.0f});
        TestSoldier* character = soldier({0.0f, 0.5f});
        GrenadeManager::SetGrenade(kind, character->id);
        frames(1);  // the thrower starts
        return character;
    }

    // Gives the last live grenade at the root, or null when there is none. It is used here with
    // one grenade in the air; with several, the result would depend on the order of liveAtRoot.
    engine::Entity* thrown() {
        std::vector<engine::Entity*> live = liveAtRoot<BaseGrenade>();
        return live.empty() ? nullptr : live.back();
    }
};

TEST_F(GrenadeTest, AStockOfThreeGivesThreeThrowsThenNothing) {
    RecordingAmmoDisplay* shown = display();
    // The pool of five is larger than the stock of three, so the fourth throw can fail only for
    // want of stock.
    TestSoldier* character = armed(EnumGrenade::LandMine, grenade("LandMineComponent"), 5);
    GrenadeManager::SetGrenadeCount(3);
    // Drops what arming and setting the count displayed, so that the list holds the throws alone.
    shown->shown.clear();
    for (int i = 0; i < 4; ++i) {
        character->Grenade();
        frames(2);
    }
    // After SetGrenadeCount the full mark is the first count shown by a throw, here 2. After
    // SetGrenade it is the kind's own stock, as in the 3/3 of the next test.
    EXPECT_EQ(shown->shown, (std::vector<std::string>{"2/2", "1/2", "0/2"}));
    EXPECT_EQ(liveAtRoot<BaseGrenade>().size(), 3u) << "the fourth throw throws nothing";
    EXPECT_EQ(GrenadeManager::GetGrenadeCount(), 0);
}

TEST_F(GrenadeTest, SetGrenadeShowsTheKindsStockAsFullAndThrowsSpendIt) {
    RecordingAmmoDisplay* shown = display();
    TestSoldier* character = armed(EnumGrenade::DefaultGrenade, grenade("DefaultGrenadeComponent"));
    EXPECT_EQ(shown->shown, (std::vector<std::string>{"3/3"}));
    character->Grenade();
    EXPECT_EQ(shown->shown.back(), "2/3");
}

TEST_F(GrenadeTest, AThrowWithEveryGrenadeLiveSpendsNothing) {
    TestSoldier* character = armed(EnumGrenade::LandMine, grenade("LandMineComponent"), 1);
    character->Grenade();
    seconds(1.0);  // the mine rests on the floor and keeps its pool slot
    // The second throw is made with a mine in stock but no free one in the pool of one. The count
    // must stay at 1, or the player would pay for a throw that never happened.
    ASSERT_EQ(GrenadeManager::GetGrenadeCount(), 1);
    character->Grenade();
    EXPECT_EQ(GrenadeManager::GetGrenadeCount(), 1);
    EXPECT_EQ(liveAtRoot<BaseGrenade>().size(), 1u);
}

TEST_F(GrenadeTest, AnEnemyGrenadeLeavesThePlayersStockAlone) {
    RecordingAmmoDisplay* shown = display();
    // The false marks the grenade as not the player's. It is still thrown, but the stock stays at
    // 3 and the display is not touched.
    TestSoldier* character = armed(EnumGrenade::Molotov, grenade("MolotovComponent", false));
    shown->shown.clear();
    character->Grenade();
    frames(1);
    ASSERT_NE(thrown(), nullptr);
    EXPECT_EQ(GrenadeManager::GetGrenadeCount(), 3);
    EXPECT_TRUE(shown->shown.empty());
}

TEST_F(GrenadeTest, ThrowLeavesTheHandAlongItsDirectionMirroredWithTheThrower) {
    useThrowerTemplate(EnumGrenade::Molotov, thrower(grenade("MolotovComponent"), 2));
    TestSoldier* character = soldier({0.0f, 20.0f}, true);
    GrenadeManager::SetGrenade(EnumGrenade::Molotov, character->id);
    frames(1);
    character->Grenade();
    // Read before any frame has run, so the position is exactly that of the hand and gravity has
    // not yet changed the velocity.
    engine::Entity* grenadeEntity = thrown();
    ASSERT_NE(grenadeEntity, nullptr);
    EXPECT_EQ(grenadeEntity->parent(), nullptr);
    EXPECT_NEAR(grenadeEntity->position().x, -0.3f, 1e-4);
    EXPECT_NEAR(grenadeEntity->position().y, 20.2f, 1e-4);
    const engine::Vec2 velocity = grenadeEntity->getComponent<engine::RigidBody2D>()->velocity();
    // The throw goes up at 45 degrees with speed 6, so each component is 6 / sqrt(2), about 4.24,
    // and facing left turns only x negative.
    EXPECT_NEAR(velocity.x, -6.0f / std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(velocity.y, 6.0f / std::sqrt(2.0f), 1e-3);
}

// ---- what sets each kind off

TEST_F(GrenadeTest, ADefaultGrenadeExplodesHalfASecondAfterItsFirstContactOnly) {
    TestSoldier* character = armed(EnumGrenade::DefaultGrenade, grenade("DefaultGrenadeComponent", true, 3.0f));
    character->Grenade();
    engine::Ref<engine::Entity> grenadeEntity = thrown();
    // It lands on the floor and bounces; the first contact lights the fuse.
    int contactFrame = -1;
    // A height below 0.3 is taken as the first contact with the floor. The limit of 120 frames
    // makes a grenade that never lands fail instead of looping for ever.
    for (int frame = 0; frame < 120 && contactFrame < 0; ++frame) {
        frames(1);
        if (grenadeEntity->position().y < 0.3f) contactFrame = frame;
    }
    ASSERT_GE(contactFrame, 0);
    // 0.4 seconds after contact is inside the half-second fuse, and 0.2 more goes past it.
    seconds(0.4);
    EXPECT_EQ(feedback.effects(EnumEffects::Explosion), 0) << "not at the moment of contact";
    seconds(0.2);
    EXPECT_EQ(feedback.effects(EnumEffects::Explosion), 1);
    EXPECT_EQ(feedback.shakes(), 1);
    seconds(2.0);
    EXPECT_EQ(feedback.effects(EnumEffects::Explosion), 1) << "bounces start no further fuses";
    EXPECT_FALSE(grenadeEntity->activeSelf());
    EXPECT_NE(grenadeEntity->parent(), nullptr) << "back under its pool";
}

TEST_F(GrenadeTest, AStoppedGameClockHoldsTheFuse) {
    TestSoldier* character = armed(EnumGrenade::DefaultGrenade, grenade("DefaultGrenadeComponent", true, 1.0f));
    character->Grenade();
    seconds(0.3);
    engine::Time::setTimeScale(0.0f);
    seconds(3.0);
    EXPECT_EQ(feedback.effects(EnumEffects::Explosion), 0);
    // The scale is global, so it is put back before the wait. One more second is enough for the
    // landing and the fuse, while the three seconds spent at scale zero must have counted for
    // nothing.
    engine::Time::setTimeScale(1.0f);
    seconds(1.0);
    EXPECT_EQ(feedback.effects(EnumEffects::Explosion), 1);
}

TEST_F(GrenadeTest, AMolotovExplodesAtTheWallItHits) {
    TestSoldier* character = armed(EnumGrenade::Molotov, grenade("MolotovComponent", true, 10.0f));
    // The near face of this wall is at x = 2.3, and the grenade's centre stops a little short of
    // it.
    wall({2.5f, 2.0f}, {0.4f, 4.0f});
    character->Grenade();
    ASSERT_NE(thrown(), nullptr);
    for (int frame = 0; frame < 60 && feedback.effects(EnumEffects::Explosion) == 0; ++frame) frames(1);
    ASSERT_EQ(feedback.effects(EnumEffects::Explosion), 1);
    EXPECT_NEAR(feedback.lastEffect()->at.x, 2.15f, 0.25f);
    EXPECT_GT(feedback.lastEffect()->at.y, 0.5f) << "at the wall, not on the floor";
    seconds(1.0);
    EXPECT_EQ(feedback.effects(EnumEffects::Explosion), 1);
}

struct MineContactCase {
    const char* tag;
    bool explodes;
};

// Inherits the arming helpers and adds one tag per run, so each walker gets a new world.
class LandMineContactTest : public GrenadeTest, public ::testing::WithParamInterface<MineContactCase> {};

TEST_P(LandMineContactTest, OnlyAnEnemySetsOffAMine) {
    TestSoldier* character = armed(EnumGrenade::LandMine, grenade("LandMineComponent", true, 2.0f));
    character->Grenade();
    engine::Ref<engine::Entity> mine = thrown();
    // Gives the mine time to land and lie still, so the walker's path can be placed from its
    // position.
    seconds(1.5);
    ASSERT_EQ(feedback.effects(EnumEffects::Explosion), 0) << "the floor does not set it off";
    ASSERT_TRUE(mine->activeSelf());

    // Something walks onto it.
    engine::Entity* walker = runtime->createEntity("Walker");
    walker->setTag(GetParam().tag);
    // The box is 0.9 high around y = 0.5, so its lower edge stays 0.05 above the floor. Without
    // gravity it glides level and cannot be slowed by the ground.
    walker->setPosition({mine->position().x + 1.5f, 0.5f});
    auto* walkerBody = walker->addComponent<engine::RigidBody2D>();
    walkerBody->setGravityScale(0.0f);
    auto* box = walker->addComponent<engine::BoxCollider2D>();
    box->size = {0.6f, 0.9f};
    box->rebuild();
    // The walker's front edge starts 1.2 from the mine's centre and moves at 3, so it arrives
    // within 0.4 seconds, well inside the second below.
    walkerBody->setVelocity({-3.0f, 0.0f});
    seconds(1.0);

    EXPECT_EQ(feedback.effects(EnumEffects::Explosion), GetParam().explodes ? 1 : 0);
    EXPECT_EQ(mine->activeSelf(), !GetParam().explodes);
}

INSTANTIATE_TEST_SUITE_P(Walkers, LandMineContactTest,
                         ::testing::Values(MineContactCase{"Enemy", true}, MineContactCase{"Player", false},
                                           MineContactCase{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

// ---- the blast

TEST_F(GrenadeTest, TheBlastAreaHitsForOneTwentiethOfASecondThenTheGrenadeIsBack) {
    // With one grenade in the pool the throw at the end must reuse this entity, so `area` stays
    // the right collider throughout.
    TestSoldier* character = armed(EnumGrenade::Molotov, grenade("MolotovComponent", true, 2.0f), 1);
    Target* enemy = target({1.0f, 1.2f}, "Enemy", {0.4f, 0.4f});
    engine::Entity* pool = character->thrower->entity().find("GrenadePool");
    character->Grenade();
    engine::Ref<engine::Entity> grenadeEntity = thrown();
    auto* area = grenadeEntity->find("AreaDamage")->getComponent<engine::Collider2D>();
    EXPECT_FALSE(area->enabled());
    for (int frame = 0; frame < 120 && feedback.effects(EnumEffects::Explosion) == 0; ++frame) frames(1);
    ASSERT_EQ(feedback.effects(EnumEffects::Explosion), 1);
    EXPECT_TRUE(area->enabled());
    // One twentieth of a second is three frames at 60 a second; the fourth makes sure it is over.
    frames(4);
    EXPECT_FALSE(area->enabled());
    EXPECT_FALSE(grenadeEntity->activeSelf());
    EXPECT_EQ(grenadeEntity->parent(), pool);
    // The enemy may also have noted other touches, so the list is searched for the blast's tag and
    // not compared as a whole.
    EXPECT_NE(std::find(enemy->touchedBy.begin(), enemy->touchedBy.end(), "PlayerBullet"), enemy->touchedBy.end());

    // Thrown again it is a fresh grenade.
    character->Grenade();
    // The exploded mark and the area must both be cleared by the throw, or a reused grenade would
    // start out spent.
    EXPECT_TRUE(grenadeEntity->activeSelf());
    EXPECT_FALSE(grenadeEntity->getComponent<BaseGrenade>()->IsExploded());
    EXPECT_FALSE(area->enabled());
}

TEST_F(GrenadeTest, AGrenadeWhoseThrowerWasReplacedEndsInactiveAtTheRoot) {
    useThrowerTemplate(EnumGrenade::DefaultGrenade, thrower(grenade("MolotovComponent", true, 1.0f), 2));
    TestSoldier* character = armed(EnumGrenade::Molotov, grenade("MolotovComponent", true, 1.0f));
    character->Grenade();
    engine::Ref<engine::Entity> grenadeEntity = thrown();
    // Replacing the thrower in mid-flight takes away the pool this grenade came from. The grenade
    // must still finish its flight and then stay at the root, as it has no pool to return to.
    GrenadeManager::SetGrenade(EnumGrenade::DefaultGrenade, character->id);
    seconds(2.0);
    ASSERT_TRUE(grenadeEntity);
    EXPECT_FALSE(grenadeEntity->activeSelf());
    EXPECT_EQ(grenadeEntity->parent(), nullptr);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}
