/*
 * Fires weapons in a stepped physics world and checks what leaves them: straight bullets, shotgun
 * blasts and grenade-launcher shells. A test installs weapon templates, gives the soldier a weapon
 * through SetWeapon and its id, presses fire, and moves time on with frames or seconds. It then
 * looks at the live projectiles at the scene root and at the sounds, effects and shakes recorded
 * in `feedback`. A projectile that has ended is not destroyed but goes inactive and returns to its
 * pool, so the tests can keep watching the same entity.
 */
#include <cmath>

#include "game/combat/base_bullet.h"
#include "weapon_test_fixture.h"

namespace {

// One bullet kind and its firing sound. The sound is an int, not the enum, so that -1 can stand
// for no sound at all.
struct StraightCase {
    const char* component;
    int fireSound;  // -1: silent
};

}  // namespace

// ---- straight bullets

class StraightBulletTest : public WeaponTest, public ::testing::WithParamInterface<StraightCase> {
protected:
    // A default weapon whose pool holds the bullet kind under test.
    TestSoldier* armed(bool facingLeft, float lifetime = 1.0f) {
        // The templates must be in place before SetWeapon asks for the weapon. The soldier also
        // comes first, because SetWeapon finds its owner by id.
        useWeaponTemplates({{EnumWeapon::DefaultWeapon,
                             weapon("DefaultWeaponComponent", straightBullet(GetParam().component, lifetime), 3)}});
        TestSoldier* character = soldier({0, 0}, facingLeft);
        WeaponManager::SetWeapon(EnumWeapon::DefaultWeapon, character->id);
        return character;
    }
};

TEST_P(StraightBulletTest, FliesTheWayTheCharacterFacesWithItsSound) {
    for (bool facingLeft : {false, true}) {
        SCOPED_TRACE(facingLeft ? "facing left" : "facing right");
        feedback.clear();
        TestSoldier* character = armed(facingLeft);
        character->FireDown();
        // One frame of held fire lets exactly one bullet out, and the release keeps others from
        // following during the frames below.
        frames(1);
        character->FireUp();
        std::vector<engine::Entity*> flying = liveAtRoot<BaseBullet>();
        ASSERT_EQ(flying.size(), 1u);
        engine::Entity* bullet = flying.front();
        const float side = facingLeft ? -1.0f : 1.0f;
        // The muzzle is 0.2 + 0.5 ahead of the soldier.
        EXPECT_NEAR(bullet->position().x, 0.7f * side, 0.25f);
        // The speed is 12 along x with the sign of the facing, and there is no fall: y stays at
        // zero.
        const engine::Vec2 velocity = bullet->getComponent<engine::RigidBody2D>()->velocity();
        EXPECT_NEAR(velocity.x, 12.0f * side, 1e-3);
        EXPECT_NEAR(velocity.y, 0.0f, 1e-3);
        const int expectedSounds = GetParam().fireSound < 0 ? 0 : 1;
        EXPECT_EQ(feedback.sounds(), expectedSounds);
        if (expectedSounds) {
            EXPECT_EQ(static_cast<int>(feedback.events.front().sound), GetParam().fireSound);
        }
        // At 60 frames a second the bullet covers 0.2 a frame, so ten frames take it from about
        // 0.7 to about 2.7 while the soldier stays at 0. A bullet still tied to the weapon would
        // stay near the muzzle.
        frames(10);
        EXPECT_GT(std::abs(bullet->position().x), 2.0f) << "the bullet does not follow the weapon";
        // Both facings run in one test, so soldier, bullet and player registration are removed by
        // hand. A bullet left over would break the count of one in the second round.
        runtime->destroyImmediate(&character->entity());
        runtime->destroyImmediate(bullet);
        PlayerManager::ClearPlayerComponents();
    }
}

TEST_P(StraightBulletTest, AWallHitEndsTheBulletOnceWithTheFadeEffect) {
    // The lifetime of 0.5 seconds is longer than the flight to the wall, so it is the wall that
    // ends the bullet, and the lifetime is still pending when it does.
    TestSoldier* character = armed(false, 0.5f);
    wall({3.0f, 0.0f}, {0.5f, 4.0f});
    engine::Entity* pool = character->weapon->entity().find("BulletPool");
    character->FireDown();
    frames(1);
    character->FireUp();
    // Held as a Ref, so the check after the flight can tell a bullet that was returned from one
    // that was destroyed.
    engine::Ref<engine::Entity> bullet = liveAtRoot<BaseBullet>().front();
    frames(20);  // 12 units a second reach the wall in about 12 frames

    ASSERT_TRUE(bullet);
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(bullet->parent(), pool) << "back under its pool";
    EXPECT_EQ(feedback.effects(EnumEffects::BulletFade), 1);
    // The wall is 0.5 wide around x = 3, so its near face is at 2.75.
    EXPECT_NEAR(feedback.lastEffect()->at.x, 2.7f, 0.3f) << "the fade shows at the wall";
    seconds(1.0);  // past the cancelled lifetime
    // If the hit had left the lifetime running, its end would show a second fade here.
    EXPECT_EQ(feedback.effects(EnumEffects::BulletFade), 1);
    EXPECT_EQ(bullet->parent(), pool);
}

TEST_P(StraightBulletTest, TheEndOfItsLifetimeEndsAFreeBullet) {
    TestSoldier* character = armed(false, 0.3f);
    character->FireDown();
    frames(1);
    character->FireUp();
    engine::Ref<engine::Entity> bullet = liveAtRoot<BaseBullet>().front();
    // With the frame of firing this is about 0.27 seconds, just short of the 0.3 lifetime; the
    // next 0.1 goes past it.
    seconds(0.25);
    EXPECT_TRUE(bullet->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(feedback.effects(EnumEffects::BulletFade), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StraightBulletTest,
                         ::testing::Values(StraightCase{"DefaultBulletComponent", static_cast<int>(EnumSound::SfxDefaultFire)},
                                           StraightCase{"BananaBulletComponent", static_cast<int>(EnumSound::SfxWhoop)},
                                           StraightCase{"StarBulletComponent", -1}),
                         [](const auto& info) { return std::string(info.param.component); });

TEST_F(WeaponTest, ABulletWithoutLifetimeFliesUntilItHitsSomething) {
    // A lifetime of zero means no time limit, not an immediate end. The speed is lowered to 2 so
    // that the flight lasts several seconds.
    useWeaponTemplates({{EnumWeapon::DefaultWeapon, weapon("DefaultWeaponComponent", straightBullet("DefaultBulletComponent", 0.0f, 2.0f), 2)}});
    TestSoldier* character = soldier();
    WeaponManager::SetWeapon(EnumWeapon::DefaultWeapon, character->id);
    wall({12.0f, 0.0f}, {0.5f, 4.0f});
    character->FireDown();
    frames(1);
    character->FireUp();
    engine::Ref<engine::Entity> bullet = liveAtRoot<BaseBullet>().front();
    // The near face of the wall is at 11.75, about 11 units from the muzzle, which takes about 5.5
    // seconds at speed 2. After 4 seconds the bullet is still on its way, after 6 it has hit.
    seconds(4.0);
    EXPECT_TRUE(bullet->activeSelf());
    seconds(2.0);
    EXPECT_FALSE(bullet->activeSelf());
}

// ---- shotgun blast

TEST_F(WeaponTest, ALeftFacingShotgunBlastHitsOnlyToTheLeftForATenthOfASecond) {
    useWeaponTemplates({{EnumWeapon::ShotGun, weapon("ShotGunWeaponComponent", shotgunBlast(0.3f), 2)}});
    TestSoldier* character = soldier({0, 0}, true);
    WeaponManager::SetWeapon(EnumWeapon::ShotGun, character->id);
    // The two targets mirror each other at the same distance, so only the facing can decide which
    // one is hit.
    Target* left = target({-1.6f, 0.0f}, "Enemy");
    Target* right = target({1.6f, 0.0f}, "Enemy");
    character->FireDown();
    frames(1);
    character->FireUp();

    std::vector<engine::Entity*> blasts = liveAtRoot<ShotgunBulletComponent>();
    ASSERT_EQ(blasts.size(), 1u);
    engine::Ref<engine::Entity> blast = blasts.front();
    // The blast is turned by a negative x scale alone; y must stay at 1 or it would also be upside
    // down.
    EXPECT_LT(blast->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(blast->localScale().y, 1.0f);
    EXPECT_EQ(feedback.sounds(EnumSound::SfxShotGunBullet), 1);
    frames(3);
    EXPECT_EQ(left->touchedBy, (std::vector<std::string>{"PlayerBullet"}));
    EXPECT_TRUE(right->touchedBy.empty());

    // Past 0.1 seconds the area is off: an enemy stepping in is not hit.
    seconds(0.1);
    // The late enemy stands nearer than the one hit at -1.6, so reach cannot explain the miss.
    // About 0.17 seconds have passed by now, beyond the 0.1 of damage but within the 0.3 of
    // lifetime.
    Target* late = target({-0.8f, 0.0f}, "Enemy");
    frames(3);
    EXPECT_TRUE(late->touchedBy.empty());
    EXPECT_TRUE(blast->activeSelf()) << "the object lives to the end of its lifetime";
    EXPECT_FLOAT_EQ(blast->position().x, character->weapon->entity().find("BulletStartPoint")->position().x)
        << "the blast does not move";

    seconds(0.2);
    EXPECT_FALSE(blast->activeSelf());
    // Unlike a straight bullet, a blast ends without a fade effect.
    EXPECT_EQ(feedback.effects(), 0);
}

TEST_F(WeaponTest, AShotgunBlastTurnsWithTheCharacterBetweenShots) {
    // The pool holds a single blast, so the second shot has to reuse the entity that `blast`
    // points to, with the scale of the first shot still on it.
    useWeaponTemplates({{EnumWeapon::ShotGun, weapon("ShotGunWeaponComponent", shotgunBlast(0.2f), 1)}});
    TestSoldier* character = soldier();
    WeaponManager::SetWeapon(EnumWeapon::ShotGun, character->id);
    character->FireDown();
    frames(1);
    character->FireUp();
    engine::Ref<engine::Entity> blast = liveAtRoot<ShotgunBulletComponent>().front();
    EXPECT_GT(blast->localScale().x, 0.0f);
    seconds(0.6);
    ASSERT_FALSE(blast->activeSelf());

    // Turning the soldier flips its scale, and the reused blast must take the new side when fired,
    // not when it was made.
    character->entity().setLocalScale({-1, 1});
    Target* behind = target({-1.6f, 0.0f}, "Enemy");
    character->FireDown();
    frames(3);
    EXPECT_LT(blast->localScale().x, 0.0f);
    EXPECT_EQ(behind->touchedBy.size(), 1u);
}

// ---- grenade-launcher shell

TEST_F(WeaponTest, AShellTouchingTwoCollidersInOneStepExplodesOnce) {
    // The lifetime of 2 seconds is longer than the second watched here, so only a contact can set
    // the shell off.
    useWeaponTemplates({{EnumWeapon::GrenadeLauncher, weapon("GrenadeLauncherWeaponComponent", shell(2.0f, 10.0f), 2)}});
    TestSoldier* character = soldier({0, 1.0f});
    WeaponManager::SetWeapon(EnumWeapon::GrenadeLauncher, character->id);
    // A corner: the wall and the floor meet where the shell lands.
    wall({1.6f, 0.0f}, {0.4f, 3.0f});
    wall({0.0f, 0.6f}, {6.0f, 0.4f});
    character->FireDown();
    frames(1);
    character->FireUp();
    EXPECT_EQ(feedback.sounds(EnumSound::SfxGrenadeLauncherBullet), 1);
    seconds(1.0);

    // Both colliders report the shell, so a missing guard would show as two explosions and two
    // shakes.
    EXPECT_EQ(feedback.effects(EnumEffects::Explosion), 1);
    EXPECT_EQ(feedback.shakes(), 1);
    EXPECT_FLOAT_EQ(feedback.events.back().duration, 0.3f);
    EXPECT_TRUE(liveAtRoot<GrenadeLauncherBulletComponent>().empty());
}

TEST_F(WeaponTest, AShellAtTheEndOfItsLifetimeExplodesInMidAir) {
    useWeaponTemplates({{EnumWeapon::GrenadeLauncher, weapon("GrenadeLauncherWeaponComponent", shell(0.5f, 6.0f), 2)}});
    // There is nothing to land on at this height, so only the lifetime can end the shell.
    TestSoldier* character = soldier({0, 10.0f});
    WeaponManager::SetWeapon(EnumWeapon::GrenadeLauncher, character->id);
    character->FireDown();
    frames(1);
    character->FireUp();
    engine::Ref<engine::Entity> shellEntity = liveAtRoot<GrenadeLauncherBulletComponent>().front();
    auto* shellBody = shellEntity->getComponent<engine::RigidBody2D>();
    auto* area = shellEntity->find("AreaDamage")->getComponent<engine::Collider2D>();
    EXPECT_NEAR(shellBody->velocity().x, 6.0f, 1e-3);
    // The damage area stays off in flight and is switched on only by the explosion.
    EXPECT_FALSE(area->enabled());

    seconds(0.45);
    EXPECT_EQ(feedback.effects(EnumEffects::Explosion), 0);
    // Stepping one frame at a time stops right at the explosion. The area is on for a moment only,
    // and a longer step could pass over it before the checks below.
    for (int frame = 0; frame < 10 && feedback.effects(EnumEffects::Explosion) == 0; ++frame) frames(1);
    ASSERT_EQ(feedback.effects(EnumEffects::Explosion), 1);
    const FeedbackRecorder::Event* explosion = feedback.lastEffect();
    // The muzzle is at 0.7, and half a second at speed 6 adds 3, so the blast belongs near x =
    // 3.7.
    EXPECT_NEAR(explosion->at.x, 0.7f + 6.0f * 0.5f, 0.2f);
    EXPECT_LT(explosion->at.y, 9.0f) << "the shell falls on its way";
    EXPECT_EQ(feedback.shakes(), 1);
    EXPECT_TRUE(area->enabled()) << "the blast is under way";
    EXPECT_TRUE(shellEntity->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(area->enabled());
    EXPECT_FALSE(shellEntity->activeSelf());
    EXPECT_NE(shellEntity->parent(), nullptr);
}

TEST_F(WeaponTest, AReusedShellLeavesWithoutItsLastFallingSpeed) {
    useWeaponTemplates({{EnumWeapon::GrenadeLauncher, weapon("GrenadeLauncherWeaponComponent", shell(0.6f, 6.0f), 1)}});
    TestSoldier* character = soldier({0, 20.0f});
    WeaponManager::SetWeapon(EnumWeapon::GrenadeLauncher, character->id);
    // Enough ammunition for fire to stay held until the shell comes round again; this test never
    // releases it.
    WeaponManager::SetWeaponAmmoCount(10);
    character->FireDown();
    frames(1);
    engine::Ref<engine::Entity> shellEntity = liveAtRoot<GrenadeLauncherBulletComponent>().front();
    auto* shellBody = shellEntity->getComponent<engine::RigidBody2D>();
    seconds(0.6);
    ASSERT_LT(shellBody->velocity().y, -5.0f) << "falling when it ends";
    // Held fire reuses the one shell as soon as it is back.
    for (int frame = 0; frame < 60 && shellEntity->activeSelf(); ++frame) frames(1);
    ASSERT_FALSE(shellEntity->activeSelf());
    for (int frame = 0; frame < 60 && !shellEntity->activeSelf(); ++frame) frames(1);
    ASSERT_TRUE(shellEntity->activeSelf());
    // Read in the frame the shell reappears. It was falling faster than 5 when it ended, so a
    // value above -1 shows the old speed was cleared and leaves room for a little new fall.
    EXPECT_GT(shellBody->velocity().y, -1.0f);
}
