/*
 * Tests how weapons spend ammunition, keep their fire rate and hand over to the default weapon,
 * using small templates built in code instead of shipped ones. Each test registers templates,
 * creates a soldier, mounts a weapon through WeaponManager and then holds or taps fire while
 * simulated frames run. Results are read from the recorded fire sounds, the ammunition count, the
 * strings a display received and the bullets left at the scene root. Templates have to be
 * registered before a weapon is set, and a display has to exist by then to see the first count.
 * Other tests cover the real ammunition displays and bullets that outlive their weapon.
 */
#include <cmath>

#include "engine/ui/ui_text.h"
#include "game/combat/ammo_display_components.h"
#include "game/combat/base_bullet.h"
#include "game/combat/firing_weapon.h"
#include "weapon_test_fixture.h"

namespace {

// One simulated frame in seconds, matching the 60 frames per second that seconds() in the fixture
// assumes.
constexpr double kFrame = 1.0 / 60.0;

}  // namespace

// ---- ammunition and the fall back to the default weapon

TEST_F(WeaponTest, SpecialWeaponWithThreeUnitsFiresThreeBulletsThenBecomesTheDefaultWeapon) {
    useWeaponTemplates();
    RecordingAmmoDisplay* shown = display();
    TestSoldier* character = soldier();
    WeaponManager::SetWeapon(EnumWeapon::MachineGun, character->id);
    // A Ref empties when its target is destroyed, which lets the test observe the old weapon's end
    // later on.
    engine::Ref<BaseWeapon> machineGun = character->weapon;
    ASSERT_TRUE(machineGun);
    // One entry, already with the right maximum: the maximum has to reach the display before the
    // count, or this would read "3/0".
    EXPECT_EQ(shown->shown, (std::vector<std::string>{"3/3"}));

    // Fire is never released in this test, so the swap happens with the button held.
    character->FireDown();
    seconds(2.0);

    // The count passes through 0 before the swap: 0/3 is a state of its own, and the unlimited
    // sign appears only with the default weapon.
    EXPECT_EQ(shown->shown, (std::vector<std::string>{"3/3", "2/3", "1/3", "0/3", "unlimited"}));
    EXPECT_EQ(feedback.sounds(EnumSound::SfxDefaultFire), 3) << "N units give N shots";
    EXPECT_EQ(character->mountedWeapons, (std::vector<EnumWeapon>{EnumWeapon::MachineGun, EnumWeapon::DefaultWeapon}));
    EXPECT_FALSE(machineGun) << "the emptied weapon is gone at the end of the frame";
    auto* replacement = dynamic_cast<FiringWeapon*>(character->weapon.get());
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(dynamic_cast<DefaultWeaponComponent*>(replacement), nullptr);
    EXPECT_FALSE(replacement->IsFiring()) << "the new weapon waits for the next press";
    EXPECT_EQ(WeaponManager::GetWeaponAmmoCount(), WeaponManager::UnlimitedAmmo);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(WeaponTest, TheLastShotLeavesFromTheOldWeaponsPoolInTheFrameOfTheSwap) {
    useWeaponTemplates();
    display();
    TestSoldier* character = soldier();
    WeaponManager::SetWeapon(EnumWeapon::MachineGun, character->id);
    // A plain pointer is enough while the weapon is mounted; a Ref takes over before the frame
    // that destroys it.
    engine::Entity* machineGun = &character->weapon->entity();
    character->FireDown();
    // Until the display shows 0/3 two bullets are out.
    for (int frame = 0; frame < 120 && WeaponManager::GetWeaponAmmoCount() != 0; ++frame) frames(1);
    // The loop gives up after 120 frames, so a count that never reaches 0 fails here instead of
    // hanging the test.
    ASSERT_EQ(WeaponManager::GetWeaponAmmoCount(), 0);
    EXPECT_EQ(feedback.sounds(EnumSound::SfxDefaultFire), 2);
    // Fire released at 0: nothing happens until the next press.
    character->FireUp();
    // Bullets from the default test templates live one second, so this wait also lets the two
    // fired ones go back to their pool.
    seconds(1.0);
    EXPECT_EQ(feedback.sounds(EnumSound::SfxDefaultFire), 2);
    EXPECT_EQ(character->mountedWeapons.size(), 1u);

    character->FireDown();
    engine::Entity* pool = machineGun->find("BulletPool");
    ASSERT_EQ(pool->childCount(), 10u) << "the first two bullets are back";
    engine::Ref<engine::Entity> machineGunRef = machineGun;
    // References to all ten bullets are taken before the step, because afterwards the pool itself
    // is gone and could not be asked.
    std::vector<engine::Ref<engine::Entity>> oldPool;
    for (const auto& bullet : pool->children()) oldPool.emplace_back(bullet.get());
    runtime->stepFrame(static_cast<float>(kFrame));

    EXPECT_EQ(feedback.sounds(EnumSound::SfxDefaultFire), 3);
    EXPECT_EQ(character->mountedWeapons.back(), EnumWeapon::DefaultWeapon);
    EXPECT_FALSE(machineGunRef);
    int survivors = 0;
    for (const auto& bullet : oldPool) {
        // An empty Ref is a bullet that was destroyed together with the weapon while resting in
        // its pool.
        if (!bullet) continue;
        ++survivors;
        EXPECT_TRUE(bullet->activeSelf());
        EXPECT_EQ(bullet->parent(), nullptr);
    }
    // Of ten bullets, the nine at rest go with the weapon. The fired one has left the pool for the
    // scene root, so the weapon's destruction does not reach it.
    EXPECT_EQ(survivors, 1) << "the last shot flies on from the destroyed weapon's pool";
}

TEST_F(WeaponTest, AShotWithEveryBulletInFlightSpendsItsUnitButFiresNothing) {
    // Two bullets that live 10 seconds cannot return during the 1.6 seconds of fire, so the third
    // and fourth shots find the pool empty.
    useWeaponTemplates({{EnumWeapon::ShotGun, weapon("ShotGunWeaponComponent", straightBullet("DefaultBulletComponent", 10.0f), 2)}});
    display();
    TestSoldier* character = soldier();
    WeaponManager::SetWeapon(EnumWeapon::ShotGun, character->id);
    character->FireDown();
    seconds(1.6);  // shots at the start, 0.5, 1.0 and 1.5 seconds

    EXPECT_EQ(feedback.sounds(EnumSound::SfxDefaultFire), 2);
    // Four shots were due and each took a unit, 5 - 4 = 1, although only two had a bullet and a
    // sound.
    EXPECT_EQ(WeaponManager::GetWeaponAmmoCount(), 1);
    EXPECT_EQ(liveAtRoot<DefaultBulletComponent>().size(), 2u);
}

TEST_F(WeaponTest, DoubledAmmunitionFromABoxOfferRunsPastTheMaximum) {
    useWeaponTemplates();
    RecordingAmmoDisplay* shown = display();
    TestSoldier* character = soldier();
    WeaponManager::SetWeapon(EnumWeapon::ShotGun, character->id);
    // The shotgun holds 5 at level 1, so this sets 10. The count is not cut to the maximum, which
    // stays at 5 on the display.
    WeaponManager::SetWeaponAmmoCount(2 * WeaponManager::GetWeaponAmmoValue(EnumWeapon::ShotGun));
    EXPECT_EQ(shown->shown.back(), "10/5");
    EXPECT_TRUE(WeaponManager::HasWeaponAmmo());
}

TEST_F(WeaponTest, ADestroyedDisplayIsNoLongerCalled) {
    useWeaponTemplates();
    RecordingAmmoDisplay* shown = display();
    TestSoldier* character = soldier();
    // The managers still hold their Refs to the display at this point. Both calls below must cope
    // with an emptied one and keep counting: 3 - 1 = 2.
    runtime->destroyImmediate(&shown->entity());
    WeaponManager::SetWeapon(EnumWeapon::MachineGun, character->id);
    WeaponManager::DeductWeaponAmmoCount(character->id);
    EXPECT_EQ(WeaponManager::GetWeaponAmmoCount(), 2);
}

// ---- the display itself

struct AmmoTextCase {
    // A maximum and value of -1 stand for unlimited ammunition, where the sign replaces the text.
    int max;
    int value;
    bool textShown;
    std::string text;
    bool unlimitedShown;
};

class WeaponAmmoTextTest : public WeaponTest, public ::testing::WithParamInterface<AmmoTextCase> {};

TEST_P(WeaponAmmoTextTest, ShowsCountOverMaximumOrTheUnlimitedSign) {
    const AmmoTextCase& c = GetParam();
    engine::Entity* hud = runtime->createEntity("AmmoDisplay");
    auto* text = runtime->createEntity("WeaponAmmoText", hud)->addComponent<engine::UIText>();
    // A starting text that matches no case, so a display that never writes cannot pass by chance.
    text->setText("unchanged");
    engine::Entity* sign = runtime->createEntity("WeaponAmmoUnliImage", hud);
    auto* ammo = hud->addComponent<WeaponAmmoComponent>();

    // Goes through the manager and so reaches the display by the path used in play; the direct
    // calls below then overwrite its result.
    WeaponManager::SetWeaponAmmoCount(7);  // the display registered itself when created
    ammo->SetMaxWeaponAmmoCount(c.max);
    ammo->SetWeaponAmmoCount(c.value);

    EXPECT_EQ(text->entity().activeSelf(), c.textShown);
    // A hidden text may hold anything, so its content is compared only when it shows.
    if (c.textShown) {
        EXPECT_EQ(text->text, c.text);
    }
    EXPECT_EQ(sign->activeSelf(), c.unlimitedShown);
}

// The third case has more than the maximum, as after a doubled offer, and must show the real
// count.
INSTANTIATE_TEST_SUITE_P(Counts, WeaponAmmoTextTest,
                         ::testing::Values(AmmoTextCase{50, 12, true, "12/50", false},
                                           AmmoTextCase{3, 0, true, "0/3", false},
                                           AmmoTextCase{50, 100, true, "100/50", false},
                                           AmmoTextCase{-1, -1, false, "", true}));

TEST_F(WeaponTest, GrenadeDisplayShowsStockOverMaximum) {
    engine::Entity* hud = runtime->createEntity("GrenadeDisplay");
    auto* text = runtime->createEntity("GrenadeAmmoText", hud)->addComponent<engine::UIText>();
    // No test code hands this display to GrenadeManager; the texts below change only if it
    // registers itself.
    hud->addComponent<GrenadeAmmoComponent>();
    // Has to be registered before SetGrenade(), which mounts the thrower from this template at
    // once.
    engine::TemplateLibrary::registerDefinition(GrenadeThrowerTemplateName(EnumGrenade::Molotov),
                                                thrower(grenade("MolotovComponent"), 3));
    TestSoldier* character = soldier();
    GrenadeManager::SetGrenade(EnumGrenade::Molotov, character->id);
    EXPECT_EQ(text->text, "3/3");
    GrenadeManager::DeductGrenadeCount();
    EXPECT_EQ(text->text, "2/3");
}

// ---- fire rate

struct FireRateCase {
    // `rate` is the number of seconds between two shots, so a smaller value fires faster.
    EnumWeapon kind;
    double rate;
};

class WeaponFireRateTest : public WeaponTest, public ::testing::WithParamInterface<FireRateCase> {};

TEST_P(WeaponFireRateTest, HeldFireShootsOncePerRateRoundedUpToAFrame) {
    useWeaponTemplates();
    TestSoldier* character = soldier();
    WeaponManager::SetWeapon(GetParam().kind, character->id);
    // Enough units that no limited weapon runs out and swaps in three seconds; the default weapon
    // is put back to unlimited.
    WeaponManager::SetWeaponAmmoCount(1000);
    if (GetParam().kind == EnumWeapon::DefaultWeapon) WeaponManager::SetWeaponAmmoCount(-1);
    character->FireDown();
    seconds(3.0);

    // Game times at which a bullet left, read from the fire sounds.
    const std::vector<double> shots = feedback.timesOf(EnumSound::SfxDefaultFire);
    ASSERT_GE(shots.size(), 3u);
    EXPECT_NEAR(shots.front(), kFrame, 1e-9) << "the first shot goes at once";
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const double gap = shots[i] - shots[i - 1];
        // A shot can leave only on a frame, so the gap may exceed the rate by up to one frame: for
        // 0.15 it lies between 0.15 and about 0.167. The 1e-9 absorbs rounding in the summed
        // times.
        EXPECT_GT(gap, GetParam().rate - 1e-9);
        EXPECT_LE(gap, GetParam().rate + kFrame + 1e-9);
    }
    const auto expected = static_cast<std::size_t>(3.0 / GetParam().rate);
    // Waiting for the next frame can cost some shots over three seconds, and the shot at the start
    // can add one. A rate of 0.15 gives 20 expected, so 18 to 21 pass; 0.7 gives 4, so 3 to 5
    // pass.
    EXPECT_GE(shots.size(), expected * 9 / 10);
    EXPECT_LE(shots.size(), expected + 1);
}

TEST_P(WeaponFireRateTest, TappingFasterThanTheRateDoesNotFireFaster) {
    useWeaponTemplates();
    TestSoldier* character = soldier();
    WeaponManager::SetWeapon(GetParam().kind, character->id);
    WeaponManager::SetWeaponAmmoCount(GetParam().kind == EnumWeapon::DefaultWeapon ? -1 : 1000);
    // A press of two frames every five frames.
    for (int tap = 0; tap < 60; ++tap) {
        character->FireDown();
        frames(2);
        character->FireUp();
        frames(3);
    }
    const std::vector<double> shots = feedback.timesOf(EnumSound::SfxDefaultFire);
    ASSERT_GE(shots.size(), 2u);
    // Only the lower bound is checked, because a shot that is due may also have to wait for the
    // next press.
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GT(shots[i] - shots[i - 1], GetParam().rate - 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponFireRateTest,
                         ::testing::Values(FireRateCase{EnumWeapon::DefaultWeapon, 0.5},
                                           FireRateCase{EnumWeapon::MachineGun, 0.15},
                                           FireRateCase{EnumWeapon::ShotGun, 0.5},
                                           FireRateCase{EnumWeapon::GrenadeLauncher, 0.7}));

TEST_F(WeaponTest, AFireRateSetOnTheTemplateReplacesTheKindsRate) {
    // The bullets live 0.2 seconds, less than the 0.25 between shots, so the pool cannot run dry
    // and distort the count.
    useWeaponTemplates({{EnumWeapon::DefaultWeapon,
                         weapon("DefaultWeaponComponent", straightBullet("DefaultBulletComponent", 0.2f), 10, {{"fireRate", 0.25}})}});
    TestSoldier* character = soldier();
    WeaponManager::SetWeapon(EnumWeapon::DefaultWeapon, character->id);
    character->FireDown();
    seconds(1.0);
    // At 0.25 the shots fall near 0, 0.25, 0.5 and 0.75 seconds; the kind's own 0.5 would give
    // two.
    EXPECT_EQ(feedback.sounds(EnumSound::SfxDefaultFire), 4);
}

TEST_F(WeaponTest, StoppedGameClockStopsFiring) {
    useWeaponTemplates();
    TestSoldier* character = soldier();
    WeaponManager::SetWeapon(EnumWeapon::MachineGun, character->id);
    WeaponManager::SetWeaponAmmoCount(100);
    character->FireDown();
    seconds(0.5);
    const int before = feedback.sounds(EnumSound::SfxDefaultFire);
    const int ammoBefore = WeaponManager::GetWeaponAmmoCount();
    ASSERT_GT(before, 0);

    // Frames go on running at scale 0 but game time stands still. Fire stays held throughout, so
    // shooting must resume below without a new press.
    engine::Time::setTimeScale(0.0f);
    seconds(2.0);
    EXPECT_EQ(feedback.sounds(EnumSound::SfxDefaultFire), before);
    EXPECT_EQ(WeaponManager::GetWeaponAmmoCount(), ammoBefore);

    engine::Time::setTimeScale(1.0f);
    seconds(0.5);
    EXPECT_GT(feedback.sounds(EnumSound::SfxDefaultFire), before);
}

// ---- weapon replaced while its bullets fly

TEST_F(WeaponTest, ABulletOfAReplacedWeaponEndsInactiveAtTheRoot) {
    useWeaponTemplates();
    TestSoldier* character = soldier();
    WeaponManager::SetWeapon(EnumWeapon::DefaultWeapon, character->id);
    character->FireDown();
    frames(1);
    // Released after a single frame, so exactly one bullet is in flight when the weapon is
    // replaced.
    character->FireUp();
    std::vector<engine::Entity*> flying = liveAtRoot<DefaultBulletComponent>();
    ASSERT_EQ(flying.size(), 1u);
    engine::Ref<engine::Entity> bullet = flying.front();

    WeaponManager::SetWeapon(EnumWeapon::MachineGun, character->id);
    frames(1);  // the old weapon is destroyed at the end of this frame
    seconds(2.0);  // the bullet's lifetime runs out

    // The bullet still exists, though its pool went with the old weapon: with nowhere to return
    // to, it is switched off and stays at the root.
    ASSERT_TRUE(bullet);
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(bullet->parent(), nullptr);
    EXPECT_EQ(feedback.effects(EnumEffects::BulletFade), 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(WeaponTest, EnablingAWeaponPutsEveryBulletBackToRest) {
    nlohmann::json activeBullet = straightBullet("DefaultBulletComponent", 1.0f);
    // Overrides the resting state the template normally has, so the bullets would start out live
    // if mounting did not put them to rest.
    activeBullet["active"] = true;
    useWeaponTemplates({{EnumWeapon::DefaultWeapon, weapon("DefaultWeaponComponent", activeBullet, 3)}});
    TestSoldier* character = soldier();
    WeaponManager::SetWeapon(EnumWeapon::DefaultWeapon, character->id);
    engine::Entity* pool = character->weapon->entity().find("BulletPool");
    ASSERT_EQ(pool->childCount(), 3u);
    // No frame has run since the weapon was set, so the bullets are already resting when mounting
    // returns.
    for (const auto& bullet : pool->children()) EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(feedback.sounds(EnumSound::SfxDefaultFire), 0);
}
