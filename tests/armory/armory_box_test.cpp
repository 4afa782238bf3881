// Crates and armory boxes in a stage: breaking a crate, what its box holds, the pick-up, and the
// double-ammunition offer whose answer comes later.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "armory/armory_screen_fixture.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/random.h"
#include "engine/time/time.h"
#include "engine/ui/ui_canvas.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/armory/boxes/armory_box_ad_component.h"
#include "game/armory/boxes/armory_box_components.h"
#include "game/armory/boxes/armory_box_manager.h"
#include "game/armory/boxes/random_armory_box_component.h"
#include "game/combat/grenade_manager.h"
#include "game/combat/weapon_manager.h"
#include "game/online/ads_manager.h"
#include "game/player/player_manager.h"
#include "support/player_doubles.h"

namespace {

constexpr int FramesPerSecond = 60;

// Rewarded adverts under the test's control: available when told, and answered only when told.
class ControlledAds : public IAdsProvider {
public:
    bool IsRewardedVideoAdsAvailable() override { return available; }
    // The callback is kept instead of called, which lets a test change the game between the
    // request and the answer.
    void ShowRewardedVideoAd(RewardedVideoCallback callback) override { pending.push_back(std::move(callback)); }
    bool IsInterstitialAdsAvailable() override { return false; }
    void ShowInterstitialAd() override {}
    bool available = false;
    std::vector<RewardedVideoCallback> pending;
};

// Adds crates, boxes, shots and a soldier to the armory screen fixture, together with an advert
// provider the test answers by hand.
class ArmoryBoxTest : public ArmoryScreenTest {
protected:
    void SetUp() override {
        ArmoryScreenTest::SetUp();
        // Without gravity, bodies stay where a test places them, so contacts depend only on the
        // chosen positions.
        runtime->physics().setGravity({0, 0});
        ads = std::make_shared<ControlledAds>();
        AdsManager::SetProvider(ads);
        GameManager::SetEnumGameState(EnumGameState::Playing);
    }
    void TearDown() override {
        // The provider is reached through a static manager, so it is taken out here instead of
        // being left for the next test.
        AdsManager::SetProvider(nullptr);
        ArmoryScreenTest::TearDown();
    }

    // The machine gun at level 2 as the only unlocked weapon besides the default one.
    static void StoreWorldOneWeapons() {
        // Each entry reads kind, level, unlocked, equipped. The default weapon is never put in a
        // box, which leaves the machine gun as the only possible content.
        StoreWeapons({{EnumWeapon::DefaultWeapon, 1, true, true},
                      {EnumWeapon::MachineGun, 2, true, false},
                      {EnumWeapon::ShotGun, 1, false, false},
                      {EnumWeapon::GrenadeLauncher, 1, false, false}});
    }

    engine::Entity* Place(const std::string& templateName, engine::Vec2 at) {
        engine::Entity* placed = runtime->instantiate(templateName);
        placed->setPosition(at);
        return placed;
    }

    // A shot of the player's: a small body tagged "PlayerBullet" on its layer.
    engine::Entity* Bullet(engine::Vec2 at) {
        engine::Entity* bullet = runtime->createEntity("Bullet");
        bullet->setTag(ConstantsManager::PlayerBulletTag);
        // The layer is looked up by name and dereferenced unchecked, so "PlayerBullet" must exist
        // in the layer table.
        bullet->setLayer(*engine::Layers::indexOf("PlayerBullet"));
        bullet->setPosition(at);
        bullet->addComponent<engine::RigidBody2D>()->continuous = true;
        bullet->addComponent<engine::CircleCollider2D>()->radius = 0.1f;
        return bullet;
    }

    // The soldier as boxes meet him: registered as the local player, tagged "Player".
    engine::Entity* Soldier(engine::Vec2 at) {
        engine::Entity* soldier = runtime->createEntity("Soldier");
        soldier->setTag(ConstantsManager::PlayerTag);
        soldier->setLayer(*engine::Layers::indexOf("Player"));
        soldier->setPosition(at);
        soldier->addComponent<NoOpPlayerInput>();
        // Registered under the same id the tests pass to CheckArmory and WeaponManager, so a box's
        // item finds its way to this entity.
        PlayerManager::AddPlayerComponent(ConstantsManager::LocalPlayerId,
                                          engine::Ref<IPlayerComponent>(soldier->addComponent<NoOpPlayerComponent>()));
        return soldier;
    }

    template <class Box>
    std::vector<Box*> Boxes() {
        // Looks at root entities only and skips those already queued for destruction, so a box
        // that was just picked up no longer counts even if it has not left the scene yet.
        std::vector<Box*> boxes;
        for (const auto& root : runtime->roots()) {
            if (root->destroyQueued()) continue;
            if (Box* box = root->getComponent<Box>()) boxes.push_back(box);
        }
        return boxes;
    }

    // A weapon box made and picked up by the soldier.
    WeaponArmoryBoxComponent* PickWeaponBox() {
        // Calls the pick-up directly instead of waiting for a physics contact, so no frame passes
        // and the offer can be checked right afterwards.
        auto* box = Place("Pickups/WeaponArmoryBox", {0, 0})->getComponent<WeaponArmoryBoxComponent>();
        box->CheckArmory(ConstantsManager::LocalPlayerId);
        return box;
    }

    std::shared_ptr<ControlledAds> ads;
};

TEST_F(ArmoryBoxTest, TwoShotsInOnePhysicsStepBreakTheCrateOnceAndDropOneBox) {
    StoreWorldOneWeapons();
    engine::Entity* crate = Place("WeaponBox", {0, 0});
    // The crate gets a frame of its own before the shots exist, so the step counter read below
    // covers only the step in which they hit.
    runtime->runFrames(1);
    // The two shots sit left and right of the crate's centre at the same height, so both touch it
    // in the same step.
    Bullet({-0.3f, 0.45f});
    Bullet({0.3f, 0.45f});
    const auto steps = engine::Time::fixedStepCount();

    runtime->runFrames(1);

    // This guards the test itself: with two steps the shots could land one after the other, and
    // the double hit would not be tried.
    ASSERT_EQ(engine::Time::fixedStepCount(), steps + 1) << "one physics step";
    EXPECT_TRUE(crate->getComponent<RandomArmoryBoxComponent>()->IsBroken());
    EXPECT_EQ(Boxes<WeaponArmoryBoxComponent>().size(), 1u);
    EXPECT_EQ(feedback.count("sfx SfxCageDestroy at WeaponBox(Clone)"), 1);
    // The collider is off after the break, so later shots pass the remains.
    EXPECT_FALSE(crate->getComponent<engine::Collider2D>()->enabled());

    crate->getComponent<RandomArmoryBoxComponent>()->ShowArmory();
    EXPECT_EQ(Boxes<WeaponArmoryBoxComponent>().size(), 1u) << "a broken crate stays broken";
}

TEST_F(ArmoryBoxTest, AGrenadeCrateDropsAGrenadeBoxAtItsPlace) {
    // Only the default grenade is unlocked, and that is enough: unlike the default weapon, it may
    // be the content of a box.
    StoreGrenades({{EnumGrenade::DefaultGrenade, 1, true, true}, {EnumGrenade::Molotov, 1, false, false}});
    engine::Entity* crate = Place("GrenadeBox", {4, 2});
    runtime->runFrames(1);
    // Breaks the crate without a shot, through the same call that the two-shot test uses to try a
    // second break.
    crate->getComponent<RandomArmoryBoxComponent>()->ShowArmory();
    const auto boxes = Boxes<GrenadeAmoryBoxComponent>();
    ASSERT_EQ(boxes.size(), 1u);
    // The crate stands away from the origin, so a box left at its template's own place would be
    // noticed.
    EXPECT_EQ(boxes[0]->entity().position(), (engine::Vec2{4, 2}));
    EXPECT_TRUE(Boxes<WeaponArmoryBoxComponent>().empty());
}

// One way to leave a crate without content; store writes the player's lists before the crate is
// placed.
struct EmptyCase {
    const char* name;
    const char* crate;
    std::function<void()> store;
};

TEST_F(ArmoryBoxTest, ACrateWithNothingUnlockedForItsBoxBreaksAndDropsNone) {
    // The default weapon is unlocked in the first case and still does not count. The default
    // grenade would count, so the second case has to lock it, although it stays marked as
    // equipped.
    const std::vector<EmptyCase> cases = {
        {"a save of world 0: no weapon but the default one unlocked", "WeaponBox",
         [] { StoreWeapons({{EnumWeapon::DefaultWeapon, 1, true, true}, {EnumWeapon::MachineGun, 1, false, false}}); }},
        {"no grenade unlocked at all", "GrenadeBox",
         [] { StoreGrenades({{EnumGrenade::DefaultGrenade, 1, false, true}, {EnumGrenade::Molotov, 1, false, false}}); }},
        {"empty stored lists", "Crate", [] { StoreWeapons({}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        engine::Entity* crate = Place(c.crate, {0, 0});
        runtime->runFrames(1);
        crate->getComponent<RandomArmoryBoxComponent>()->ShowArmory();
        // One more frame is run before looking, so a box that appeared late would be caught as
        // well.
        runtime->runFrames(1);
        EXPECT_TRUE(Boxes<WeaponArmoryBoxComponent>().empty());
        EXPECT_TRUE(Boxes<GrenadeAmoryBoxComponent>().empty());
        EXPECT_TRUE(Logged(engine::LogLevel::Info, "the crate drops nothing"));
        // Removed at once, so the next case has the origin to itself.
        runtime->destroyImmediate(crate);
    }

    // A box made without anything to hold removes itself and hands nothing over.
    auto* box = Place("Pickups/GrenadeArmoryBox", {0, 0})->getComponent<GrenadeAmoryBoxComponent>();
    // The grenade list of the second case is still stored, since the third case replaced only the
    // weapons, so this box finds nothing unlocked.
    EXPECT_FALSE(box->HasItem());
    box->CheckArmory(ConstantsManager::LocalPlayerId);
    runtime->runFrames(1);
    EXPECT_TRUE(Boxes<GrenadeAmoryBoxComponent>().empty());
    EXPECT_TRUE(ArmoryBoxManager::GetPickups().empty());
}

TEST_F(ArmoryBoxTest, ABoxHoldsAnUnlockedItemDrawnAtRandomAndShowsItsAnimation) {
    StoreWorldOneWeapons();
    // Twelve seeds give twelve separate draws. If the default weapon or a locked one were among
    // the candidates, some draw would be likely to show it.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        engine::Random::seed(seed);
        auto* box = Place("Pickups/WeaponArmoryBox", {0, 0})->getComponent<WeaponArmoryBoxComponent>();
        ASSERT_TRUE(box->HasItem());
        EXPECT_EQ(box->Selected().EnumWeapon, EnumWeapon::MachineGun) << "the only candidate, seed " << seed;
        EXPECT_EQ(box->Selected().Level, 2);
        runtime->destroyImmediate(&box->entity());
    }
    // With the shotgun as the only candidate, the animation to expect is known without fixing a
    // seed.
    StoreWeapons({{EnumWeapon::DefaultWeapon, 1, true, true}, {EnumWeapon::ShotGun, 1, true, false}});
    auto* shotgun = Place("Pickups/WeaponArmoryBox", {0, 0})->getComponent<WeaponArmoryBoxComponent>();
    runtime->runFrames(1);
    EXPECT_EQ(shotgun->entity().find("Item")->getComponent<engine::Animator>()->currentSpriteName(),
              "weapon/ShotGun/idle") << "the box shows its item's animation";

    StoreGrenades({{EnumGrenade::DefaultGrenade, 1, true, true}, {EnumGrenade::Molotov, 1, true, false},
                   {EnumGrenade::LandMine, 1, false, false}});
    // Gathers the draws of 24 fixed seeds, which makes the result repeatable. A single draw proves
    // little, but together they must contain both unlocked kinds and not the locked land mine.
    std::vector<EnumGrenade> held;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        engine::Random::seed(seed);
        auto* box = Place("Pickups/GrenadeArmoryBox", {0, 0})->getComponent<GrenadeAmoryBoxComponent>();
        held.push_back(box->Selected().EnumGrenade);
        runtime->destroyImmediate(&box->entity());
    }
    EXPECT_NE(std::find(held.begin(), held.end(), EnumGrenade::DefaultGrenade), held.end()) << "the default grenade too";
    EXPECT_NE(std::find(held.begin(), held.end(), EnumGrenade::Molotov), held.end());
    EXPECT_EQ(std::find(held.begin(), held.end(), EnumGrenade::LandMine), held.end()) << "never a locked one";
}

TEST_F(ArmoryBoxTest, ThePlayerTouchingABoxIsHandedItsItemOnceForTheStageOnly) {
    StoreWorldOneWeapons();
    // Remembered as raw text, so any change to the stored list, even of one flag, would show at
    // the end.
    const std::string listBefore = PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon);
    // Close enough above the box to overlap it, so the first pick-up comes from a real contact in
    // the next frame.
    Soldier({0, 0.7f});
    auto* box = Place("Pickups/WeaponArmoryBox", {0, 0})->getComponent<WeaponArmoryBoxComponent>();

    runtime->runFrames(1);
    box->CheckArmory(ConstantsManager::LocalPlayerId);  // a second touch in the same frame
    runtime->runFrames(1);

    EXPECT_TRUE(WeaponManager::IsMounted(EnumWeapon::MachineGun, ConstantsManager::LocalPlayerId));
    EXPECT_EQ(WeaponManager::GetWeaponAmmoCount(), 22) << "the machine gun's ammunition at level 2";
    // One sound, one effect and one recorded pick-up, although the box was touched twice.
    EXPECT_EQ(feedback.count("sfx SfxPickUp"), 1);
    EXPECT_EQ(feedback.effects(EnumEffects::PickUpItem), 1);
    EXPECT_TRUE(Boxes<WeaponArmoryBoxComponent>().empty()) << "picked up, the box is gone";
    ASSERT_EQ(ArmoryBoxManager::GetPickups().size(), 1u);
    EXPECT_EQ(ArmoryBoxManager::GetPickups()[0].kind, "MachineGun");
    EXPECT_EQ(ArmoryBoxManager::GetPickups()[0].ammo, 22);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "Setting weapon"));
    // The gun is mounted for this stage only: the armory list the player keeps must not learn of
    // it.
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon), listBefore) << "nothing stored";
}

// One course of events around the advert: finished is what the provider reports, doubled is what
// the ammunition should then do.
struct OfferCase {
    const char* name;
    std::function<void()> meanwhile;  // between the advert's request and its answer
    bool finished;
    bool doubled;
};

// A box's item doubled by a watched advert, as long as the answer still finds the item on the
// player it was handed to.
TEST_F(ArmoryBoxTest, TheDoubleAmmunitionAnswerAppliesOnlyToTheItemStillMountedOnTheLivePlayer) {
    // The doubling case comes first, on a freshly picked gun with 22 rounds, and must end at 44.
    // The others have to leave the count exactly as it was just before the answer.
    const std::vector<OfferCase> cases = {
        {"watched to the end", [] {}, true, true},
        {"closed early", [] {}, false, false},
        {"the stage ended first", [] { GameManager::SetEnumGameState(EnumGameState::GameOver); }, true, false},
        {"another box changed the weapon",
         [] { WeaponManager::SetWeapon(EnumWeapon::DefaultWeapon, ConstantsManager::LocalPlayerId); }, true, false},
    };
    StoreWorldOneWeapons();
    // Set before the first pick-up, because a box picked while no advert is available brings up no
    // offer.
    ads->available = true;
    engine::Entity* hud = runtime->createEntity("Hud");
    hud->addComponent<engine::UICanvas>();
    auto* offer = runtime->instantiate("Hud/ArmoryBoxAd", hud)->getComponent<ArmoryBoxAdComponent>();
    Soldier({0, 0});
    runtime->runFrames(1);
    EXPECT_FALSE(offer->IsShown());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case that ends the stage leaves the game over, so the running state is restored for
        // the one after it.
        GameManager::SetEnumGameState(EnumGameState::Playing);
        PickWeaponBox();
        ASSERT_TRUE(offer->IsShown());
        Press(&offer->entity(), "Offer/WatchButton");
        EXPECT_FALSE(offer->IsShown()) << "hidden at once";
        // Exactly one request per press; the list is emptied after each answer to keep this check
        // meaningful.
        ASSERT_EQ(ads->pending.size(), 1u);
        c.meanwhile();
        // Read after the meanwhile step, since changing the weapon alters the count by itself and
        // that must not be taken for the answer's work.
        const int before = WeaponManager::GetWeaponAmmoCount();
        // A finished advert answers with an empty message, one closed early with the skipped
        // message.
        ads->pending.back()(c.finished, c.finished ? "" : AdsManager::AdsSkipped);
        ads->pending.clear();
        EXPECT_EQ(WeaponManager::GetWeaponAmmoCount(), c.doubled ? 2 * 22 : before);
    }

    // The soldier gone before the answer.
    PickWeaponBox();
    Press(&offer->entity(), "Offer/WatchButton");
    // The stage is still running and the machine gun was just picked, so the absent soldier is the
    // only thing that can stop the doubling.
    runtime->destroyImmediate(PlayerManager::GetPlayerTransform(ConstantsManager::LocalPlayerId));
    // Seven differs from both 22 and 44, and a wrong doubling would show as 14.
    WeaponManager::SetWeaponAmmoCount(7);
    ads->pending.back()(true, "");
    EXPECT_EQ(WeaponManager::GetWeaponAmmoCount(), 7);
}

TEST_F(ArmoryBoxTest, TheOfferShowsOnlyWithAnAdvertAndHidesWhenItsTimeIsUp) {
    StoreWorldOneWeapons();
    engine::Entity* hud = runtime->createEntity("Hud");
    hud->addComponent<engine::UICanvas>();
    auto* offer = runtime->instantiate("Hud/ArmoryBoxAd", hud)->getComponent<ArmoryBoxAdComponent>();
    Soldier({0, 0});
    runtime->runFrames(1);

    PickWeaponBox();
    // The item was still handed over here; only the offer depends on the advert.
    EXPECT_FALSE(offer->IsShown()) << "no advert available, no offer";

    ads->available = true;
    PickWeaponBox();
    ASSERT_TRUE(offer->IsShown());
    // The picture follows the item in the box, which can only be the machine gun with these stored
    // weapons.
    EXPECT_EQ(SpriteAt(&offer->entity(), "Offer/Picture"), "weapons:icon/weapon/MachineGun");
    // Looks ten frames before and ten frames after the end of the countdown instead of at the
    // exact frame. With a countdown of 5 s, for example, that would be frames 290 and 310.
    runtime->runFrames(static_cast<int>(offer->coundownTime * FramesPerSecond) - 10);
    EXPECT_TRUE(offer->IsShown());
    runtime->runFrames(20);
    EXPECT_FALSE(offer->IsShown());
    // Running out of time hides the offer without asking the provider for an advert.
    EXPECT_TRUE(ads->pending.empty()) << "nothing watched";
}

}  // namespace
