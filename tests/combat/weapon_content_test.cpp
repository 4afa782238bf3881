/*
 * Checks the weapon, bullet and grenade templates the game ships, first as data and then in play.
 * The shared set-up adds the game's components and physics layers to the common weapon fixture.
 * Weapons and throwers are mounted through WeaponManager and GrenadeManager on a test soldier,
 * their resting pools are inspected, and then a press or a throw is simulated. Enemy shots are
 * built from their templates and looked over without being put into a running scene. A last suite
 * compares the reach a weapon reports with where its shots touch an enemy-sized target.
 */
#include <fstream>
#include <sstream>

#include "engine/animation/animator.h"
#include "game/app/boot/game_components.h"
#include "game/combat/base_bullet.h"
#include "game/combat/base_grenade.h"
#include "game/combat/firing_weapon.h"
#include "game/enemies/enemy_damager_component.h"
#include "game/combat/player_killer_component.h"
#include "weapon_test_fixture.h"

// The shipped weapon, bullet and grenade templates, with the game's components and layers.
class WeaponContentTest : public WeaponTest {
protected:
    // The base set-up goes first because it puts the layers back to the engine defaults; layers
    // loaded before it would be lost.
    void SetUp() override {
        WeaponTest::SetUp();
        RegisterGameComponents();
        std::ifstream layers(std::string(QUILLFIRE_TEST_ASSETS_DIR) + "/physics_layers.json");
        std::stringstream text;
        text << layers.rdbuf();
        engine::Layers::loadFromJsonText(text.str());
    }

    // Every entity in the hierarchy that is tagged `tag`.
    static void tagged(engine::Entity* from, const std::string& tag, std::vector<engine::Entity*>& out) {
        // The starting entity is tested too, so a bullet that carries the tag on its own root
        // counts as well as one whose tagged part is a child. Parents come before their children
        // in `out`.
        if (from->compareTag(tag)) out.push_back(from);
        for (const auto& child : from->children()) tagged(child.get(), tag, out);
    }
};

// A weapon kind and the type name its mounted component must report.
struct WeaponContentCase {
    EnumWeapon kind;
    const char* component;
};

class ShippedWeaponTest : public WeaponContentTest, public ::testing::WithParamInterface<WeaponContentCase> {};

TEST_P(ShippedWeaponTest, MountsWithRestingBulletsThatDamageAsItsKindAndFires) {
    // The box is 1 high and centred at -0.5, so its top is the ground line y = 0.
    wall({0.0f, -0.5f}, {60.0f, 1.0f});
    TestSoldier* character = soldier({0.0f, 0.5f});
    WeaponManager::SetWeapon(GetParam().kind, character->id);
    // Set after mounting, because mounting fills in the kind's own amount. -1 means unlimited. 50
    // outlasts the one second of fire below, so the weapon cannot run empty and be swapped for the
    // default one.
    WeaponManager::SetWeaponAmmoCount(GetParam().kind == EnumWeapon::DefaultWeapon ? -1 : 50);
    BaseWeapon* mounted = character->weapon.get();
    ASSERT_NE(mounted, nullptr);
    EXPECT_EQ(mounted->typeName(), GetParam().component);
    engine::Animator* animator = mounted->entity().getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller, std::string("weapon_") + ToString(GetParam().kind));

    engine::Entity* pool = mounted->entity().find("BulletPool");
    ASSERT_NE(pool, nullptr);
    // An empty pool would let the loop below pass without checking anything.
    ASSERT_GT(pool->childCount(), 0u);
    for (const auto& bullet : pool->children()) {
        EXPECT_FALSE(bullet->activeSelf());
        std::vector<engine::Entity*> hurting;
        // The tag may sit on the bullet itself or on a child such as a blast area, so the whole
        // hierarchy is searched.
        tagged(bullet.get(), "PlayerBullet", hurting);
        ASSERT_FALSE(hurting.empty()) << bullet->name();
        for (engine::Entity* part : hurting) {
            auto* damager = part->getComponent<EnemyDamagerComponent>();
            ASSERT_NE(damager, nullptr) << part->path();
            EXPECT_TRUE(damager->isWeapon);
            // A bullet template copied from another weapon and left with that weapon's kind fails
            // here.
            EXPECT_EQ(damager->enumWeapon, GetParam().kind) << part->path();
            EXPECT_FALSE(damager->isCustomDamage);
        }
    }

    character->FireDown();
    seconds(1.0);
    EXPECT_GT(feedback.sounds(), 0) << "shots left";
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // reached on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The kind's name becomes the suffix of the test name, which GoogleTest requires to be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Kinds, ShippedWeaponTest,
                         ::testing::Values(WeaponContentCase{EnumWeapon::DefaultWeapon, "DefaultWeaponComponent"},
                                           WeaponContentCase{EnumWeapon::MachineGun, "MachineGunWeaponComponent"},
                                           WeaponContentCase{EnumWeapon::ShotGun, "ShotGunWeaponComponent"},
                                           WeaponContentCase{EnumWeapon::GrenadeLauncher, "GrenadeLauncherWeaponComponent"}),
                         [](const auto& info) { return std::string(ToString(info.param.kind)); });

class ShippedThrowerTest : public WeaponContentTest, public ::testing::WithParamInterface<EnumGrenade> {};

TEST_P(ShippedThrowerTest, ThrowsAPlayerGrenadeThatBlastsAsItsKind) {
    wall({0.0f, -0.5f}, {60.0f, 1.0f});
    TestSoldier* character = soldier({0.0f, 0.5f});
    GrenadeManager::SetGrenade(GetParam(), character->id);
    frames(1);
    GrenadeThrowerComponent* mounted = character->thrower.get();
    ASSERT_NE(mounted, nullptr);
    engine::Entity* pool = mounted->entity().find("GrenadePool");
    ASSERT_NE(pool, nullptr);
    ASSERT_GT(pool->childCount(), 0u);
    for (const auto& grenadeEntity : pool->children()) {
        EXPECT_FALSE(grenadeEntity->activeSelf());
        auto* kind = grenadeEntity->getComponent<BaseGrenade>();
        ASSERT_NE(kind, nullptr);
        EXPECT_TRUE(kind->isPlayerGrenade);
        // The lookup uses the name stored in the grenade's own field, so renaming the child
        // without the field fails here.
        engine::Entity* area = grenadeEntity->find(kind->areaDamage);
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->compareTag("PlayerBullet"));
        auto* damager = area->getComponent<EnemyDamagerComponent>();
        ASSERT_NE(damager, nullptr);
        EXPECT_FALSE(damager->isWeapon);
        EXPECT_EQ(damager->enumGrenade, GetParam());
    }

    // Read before the throw, so the check below holds whatever amount the balance table gives.
    const int stock = GrenadeManager::GetGrenadeCount();
    character->Grenade();
    // No frame runs between the throw and this check: the unit is spent within the call.
    EXPECT_EQ(GrenadeManager::GetGrenadeCount(), stock - 1);
    seconds(2.0);
    // No enemy stands in this scene, so the mine must still be waiting after two seconds, while
    // the other kinds must have gone off exactly once.
    if (GetParam() == EnumGrenade::LandMine) {
        EXPECT_EQ(feedback.effects(EnumEffects::Explosion), 0) << "a mine waits for an enemy";
    } else {
        EXPECT_EQ(feedback.effects(EnumEffects::Explosion), 1);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShippedThrowerTest,
                         ::testing::Values(EnumGrenade::DefaultGrenade, EnumGrenade::Molotov, EnumGrenade::LandMine),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST_F(WeaponContentTest, EnemyShotsAndGrenadesHurtThePlayerAndSpendNoStock) {
    const char* bullets[] = {"Bullets/EnemyDefaultBullet", "Bullets/EnemyBananaBullet", "Bullets/EnemyStarBullet",
                             "Bullets/EnemyGrenadeLauncherBullet", "Grenades/EnemyDefaultGrenade", "Grenades/EnemyMolotov"};
    for (const char* name : bullets) {
        SCOPED_TRACE(name);
        // Built outside the runtime, the entity belongs to this pointer and is freed at the end of
        // each round.
        std::unique_ptr<engine::Entity> built = engine::TemplateLibrary::build(name);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(engine::Layers::nameOf(built->layer()), "EnemyBullet");
        std::vector<engine::Entity*> hurting;
        tagged(built.get(), "EnemyBullet", hurting);
        ASSERT_FALSE(hurting.empty());
        // Each hurting part needs the component that harms the player and must lack the one that
        // harms enemies, so the two sides' shots cannot be mixed up.
        for (engine::Entity* part : hurting) {
            EXPECT_NE(part->getComponent<PlayerKillerComponent>(), nullptr) << part->name();
            EXPECT_EQ(part->getComponent<EnemyDamagerComponent>(), nullptr) << part->name();
        }
        // Applies only where the root carries a BaseGrenade; other templates skip it.
        if (auto* kind = built->getComponent<BaseGrenade>()) {
            EXPECT_FALSE(kind->isPlayerGrenade);
        }
    }
}

// How far a shipped weapon hits, as it tells it, against where its shots really hit: an enemy a
// little inside the reach is hit, one beyond it is not. The weapon is held where the soldier
// holds it, its muzzle at chest height.
struct ReachCase {
    EnumWeapon kind;
    float shortest, longest;  // the reach it should tell
};

class ShippedWeaponReachTest : public WeaponContentTest, public ::testing::WithParamInterface<ReachCase> {
protected:
    // A target of an enemy's size with its near side `distance` in front of the soldier's feet.
    bool HitAt(float distance) {
        // The centre lies half a width behind the near side: for distance 2 the box spans x from 2
        // to 2.6. At 1.6 high and centred at 0.8 it stands on the ground line.
        Target* enemy = target({distance + 0.3f, 0.8f}, "Enemy", {0.6f, 1.6f});
        // target() has already built the collider on the old layer, so it is rebuilt after the
        // change. The loaded layer file must contain "Enemy", since the lookup result is
        // dereferenced unchecked.
        enemy->entity().setLayer(*engine::Layers::indexOf("Enemy"));
        enemy->entity().getComponent<engine::BoxCollider2D>()->rebuild();
        character->FireDown();
        seconds(1.0);
        character->FireUp();
        bool hit = false;
        // Contacts with the floor are recorded as well, so only a touch by the player's bullet tag
        // counts as a hit.
        for (const std::string& tag : enemy->touchedBy) hit = hit || tag == "PlayerBullet";
        // Removing the target and letting a second pass keeps this trial's shots and fire interval
        // out of the next one.
        runtime->destroy(&enemy->entity());
        frames(60);
        return hit;
    }

    void SetUp() override {
        WeaponContentTest::SetUp();
        wall({0.0f, -0.5f}, {60.0f, 1.0f});
        character = soldier({0.0f, 0.0f});
        // Moved before the weapon is mounted, so the weapon starts at the height its reach is
        // measured from.
        character->entity().find("WeaponHolder")->setLocalPosition({0.375f, 0.75f});
        WeaponManager::SetWeapon(GetParam().kind, character->id);
        WeaponManager::SetWeaponAmmoCount(50);
        frames(1);
    }

    TestSoldier* character = nullptr;
};

TEST_P(ShippedWeaponReachTest, HitsWithinTheReachItTellsAndNotBeyond) {
    BaseWeapon* weapon = character->weapon.get();
    ASSERT_NE(weapon, nullptr);
    const float reach = weapon->Reach();
    EXPECT_GE(reach, GetParam().shortest);
    EXPECT_LE(reach, GetParam().longest);
    // For a reach of 3 the target's near side stands at 2.4 here and at 3.5 in the check below.
    EXPECT_TRUE(HitAt(reach * 0.8f)) << "inside " << reach;
    // From a reach of 20 upwards only the inner check runs; by the ranges below that always holds
    // for the default weapon and may hold for the machine gun.
    if (reach < 20.0f) {
        EXPECT_FALSE(HitAt(reach + 0.5f)) << "beyond " << reach;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShippedWeaponReachTest,
                         ::testing::Values(ReachCase{EnumWeapon::DefaultWeapon, 20.0f, 30.0f},
                                           ReachCase{EnumWeapon::MachineGun, 18.0f, 25.0f},
                                           ReachCase{EnumWeapon::ShotGun, 2.0f, 3.5f},
                                           ReachCase{EnumWeapon::GrenadeLauncher, 4.0f, 7.0f}),
                         [](const auto& info) { return std::string(ToString(info.param.kind)); });
