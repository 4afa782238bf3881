/*
 * Registers fake players under string ids and checks that PlayerManager passes calls to the first
 * one registered that is still alive. A destroyed player counts as absent, and unknown ids throw
 * std::out_of_range, except for ShowPlayer, which ignores them. The registry is static and the
 * fixture does not empty it: the tests rely on each runtime taking its players with it, so entries
 * of an earlier test no longer count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/player/player_manager.h"
#include "support/player_doubles.h"

namespace {

class FakePlayer : public NoOpPlayerComponent {
public:
    int immortal = 0;
    // Goes up by one for each show and down by one for each hide.
    int shown = 0;
    EnumWeapon weapon = EnumWeapon::DefaultWeapon;
    void StartImmortal() override { ++immortal; }
    void ShowPlayer(bool isShow) override { shown += isShow ? 1 : -1; }
    void SetWeapon(EnumWeapon w) override { weapon = w; }
};

class PlayerManagerTest : public ::testing::Test {
protected:
    // The runtime owns the player; the pointer is valid until its entity is destroyed.
    FakePlayer* spawn(const char* name) { return runtime->createEntity(name)->addComponent<FakePlayer>(); }
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

TEST_F(PlayerManagerTest, FirstLiveRegistrationWins) {
    FakePlayer* first = spawn("First");
    FakePlayer* second = spawn("Second");
    PlayerManager::AddPlayerComponent("LocalPlayerId", engine::Ref<IPlayerComponent>(first));
    PlayerManager::AddPlayerComponent("LocalPlayerId", engine::Ref<IPlayerComponent>(second));
    PlayerManager::StartImmortal("LocalPlayerId");
    EXPECT_EQ(first->immortal, 1);
    EXPECT_EQ(second->immortal, 0);
    EXPECT_EQ(PlayerManager::GetPlayerTransform("LocalPlayerId"), &first->entity());
}

TEST_F(PlayerManagerTest, DestroyedCharacterCountsAsNotRegistered) {
    FakePlayer* old = spawn("Old");
    PlayerManager::AddPlayerComponent("LocalPlayerId", engine::Ref<IPlayerComponent>(old));
    runtime->destroy(&old->entity());
    // The test lets a frame pass so that the destruction is carried out; the old pointer must not
    // be used afterwards.
    runtime->runFrames(1);
    EXPECT_FALSE(PlayerManager::IsRegistered("LocalPlayerId"));
    EXPECT_THROW(PlayerManager::StartImmortal("LocalPlayerId"), std::out_of_range);
    EXPECT_NO_THROW(PlayerManager::ShowPlayer(false, "LocalPlayerId"));
    FakePlayer* fresh = spawn("Fresh");
    // The dead entry gives way to the new player without ClearPlayerComponents being called first.
    PlayerManager::AddPlayerComponent("LocalPlayerId", engine::Ref<IPlayerComponent>(fresh));
    PlayerManager::SetWeapon(EnumWeapon::ShotGun, "LocalPlayerId");
    EXPECT_EQ(fresh->weapon, EnumWeapon::ShotGun);
}

TEST_F(PlayerManagerTest, UnknownIdFailsExceptShowPlayer) {
    EXPECT_NO_THROW(PlayerManager::ShowPlayer(false, "LocalPlayerId"));
    EXPECT_THROW(PlayerManager::SetPlayerPosition({1, 1}, "nobody"), std::out_of_range);
    EXPECT_THROW(PlayerManager::GetPlayerTransform("nobody"), std::out_of_range);
    // Lookups never insert.
    EXPECT_FALSE(PlayerManager::IsRegistered("nobody"));
}

TEST_F(PlayerManagerTest, ClearEmptiesTheRegistry) {
    FakePlayer* p = spawn("P");
    PlayerManager::AddPlayerComponent("LocalPlayerId", engine::Ref<IPlayerComponent>(p));
    PlayerManager::ClearPlayerComponents();
    EXPECT_FALSE(PlayerManager::IsRegistered("LocalPlayerId"));
}

}  // namespace
