/*
 * Checks buying and opening mystery boxes, from the gold check on the open button to the animated
 * reveal. A press on MysteryBoxComponent pays 500 gold, and MysteryBoxManager draws a power-up,
 * credits it and hands it to the registered reveal window. The window then animates over several
 * frames, so tests look at the stock right after the press and at the scale, position and close
 * button after running frames. The manager's registered window and the random seed are shared
 * between tests, which is why they are set again for each one. A final test replaces the window
 * with a recorder to measure the odds.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/platform/random.h"
#include "engine/ui/ui_button.h"
#include "game/stage/mystery_box_collect_component.h"
#include "game/stage/mystery_box_component.h"
#include "game/stage/mystery_box_manager.h"
#include "stage/pickup_test_fixture.h"

namespace {

constexpr int FramesPerSecond = 60;

// The shipped panel and reveal window, with the small Powerup rows of the stage fixture
// ("Extra health" +1, "Extra damage" +2, "Extra life" +1).
class MysteryBoxTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        // The manager is cleared before the template is placed, so that nothing left by an earlier
        // test is in use when this window appears.
        MysteryBoxManager::ResetForTests();
        // A fixed seed makes the draws repeatable. The tests still work out the drawn kind from
        // the stock, so they do not depend on which one this seed gives.
        engine::Random::seed(7);
        root = place("UI/MysteryBox", {0, 0});
        panel = root->getComponent<MysteryBoxComponent>();
        runtime->runFrames(1);
    }

    void TearDown() override {
        MysteryBoxManager::ResetForTests();
        PickupTest::TearDown();
    }

    engine::Entity* at(const std::string& path) const { return root->find(path); }
    engine::UIButton* openButton() const { return at("MysteryBoxGroup/OpenButton")->getComponent<engine::UIButton>(); }
    engine::UIButton* closeButton() const {
        return at("MysteryBoxReveal/Panel/CloseButton")->getComponent<engine::UIButton>();
    }
    engine::Entity* container() const { return at("MysteryBoxReveal/Panel/PowerupContainer"); }
    bool shown(const std::string& path) const { return at(path)->activeSelf(); }
    std::string revealText(const std::string& name) const {
        return textAt(root, "MysteryBoxReveal/Panel/PowerupContainer/" + name);
    }
    // Writing the key directly does not refresh the panel, so CheckGold has to follow for the
    // button to match the balance.
    void setGold(int gold) {
        PlayerDataManager::SetInt(EnumPlayerDetails::Gold, gold);
        panel->CheckGold();
    }
    // Adds up the two kinds a box can hold, so one opened box raises it by exactly 1 whichever
    // kind is drawn.
    int stock() const {
        return PowerupManager::GetCount(EnumPowerup::PlusHealth) + PowerupManager::GetCount(EnumPowerup::PlusDamage);
    }
    // The cast rounds down and the extra frame makes up for it, so the wait is never too short:
    // 0.5 seconds gives 30 + 1 = 31 frames.
    void wait(float seconds) { runtime->runFrames(static_cast<int>(seconds * FramesPerSecond) + 1); }

    engine::Entity* root = nullptr;
    MysteryBoxComponent* panel = nullptr;
};

TEST_F(MysteryBoxTest, TheOpenButtonFollowsTheGoldAndOnePurchaseAt500DisablesIt) {
    setGold(499);
    panel->Open();
    EXPECT_FALSE(openButton()->interactable);
    // Submitting a button that is not interactable must do nothing. It makes no click sound
    // either, since the count at the end of the test is 1 for both presses.
    openButton()->submit();
    EXPECT_EQ(GoldManager::GetGold(), 499);
    EXPECT_FALSE(shown("MysteryBoxReveal/Panel"));

    setGold(500);
    EXPECT_TRUE(openButton()->interactable);
    openButton()->submit();
    EXPECT_EQ(GoldManager::GetGold(), 0);
    EXPECT_FALSE(openButton()->interactable);
    EXPECT_TRUE(shown("MysteryBoxReveal/Panel"));
    EXPECT_EQ(feedback.sounds(EnumSound::SfxClick), 1);
}

TEST_F(MysteryBoxTest, APressWhileTheGoldIsShortBuysNothing) {
    setGold(800);
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 300);  // spent elsewhere, button not refreshed
    const int before = stock();
    // Calls the handler directly while the button still reflects 800 gold. The handler has to
    // check the balance itself, and it disables the button when the gold falls short.
    panel->OnClickOpenButton();
    EXPECT_EQ(GoldManager::GetGold(), 300);
    EXPECT_EQ(stock(), before);
    EXPECT_FALSE(shown("MysteryBoxReveal/Panel"));
    EXPECT_FALSE(openButton()->interactable);
}

TEST_F(MysteryBoxTest, WithoutARevealWindowNothingIsSpent) {
    setGold(800);
    const int before = stock();
    runtime->destroy(at("MysteryBoxReveal"));
    runtime->runFrames(1);
    // The gold would be enough, so only the absent window stops the purchase. That check has to
    // come before the payment, or the player would lose gold and see nothing.
    panel->OnClickOpenButton();
    EXPECT_EQ(GoldManager::GetGold(), 800);
    EXPECT_EQ(stock(), before);
    EXPECT_TRUE(logged(engine::LogLevel::Error, "no window to reveal it"));
}

TEST_F(MysteryBoxTest, ThePanelScalesOpenAndShut) {
    panel->Open();
    // IsOpen changes at once in both directions, while the scale takes ScaleTime to reach 1 or 0.
    EXPECT_TRUE(panel->IsOpen);
    wait(MysteryBoxComponent::ScaleTime);
    EXPECT_FLOAT_EQ(at("MysteryBoxGroup")->localScale().x, 1.0f);
    panel->Close();
    EXPECT_FALSE(panel->IsOpen);
    wait(MysteryBoxComponent::ScaleTime);
    EXPECT_FLOAT_EQ(at("MysteryBoxGroup")->localScale().x, 0.0f);
}

TEST_F(MysteryBoxTest, TheRevealCreditsAtOnceThenRaisesThePowerUpAndOffersClose) {
    const engine::Vec2 rest = container()->localPosition();
    const int health = PowerupManager::GetCount(EnumPowerup::PlusHealth);
    // Opened through the manager and not the panel, so no gold is needed and the click counted at
    // the end comes from the close button alone.
    MysteryBoxManager::Open();
    // Credited before any animation.
    EXPECT_EQ(stock(), 21);
    const bool isHealth = PowerupManager::GetCount(EnumPowerup::PlusHealth) == health + 1;
    EXPECT_EQ(shown("MysteryBoxReveal/Panel/PowerupContainer/PlusHealthImage"), isHealth);
    EXPECT_EQ(shown("MysteryBoxReveal/Panel/PowerupContainer/PlusDamageImage"), !isHealth);
    EXPECT_FALSE(shown("MysteryBoxReveal/Panel/CloseButton"));
    EXPECT_FLOAT_EQ(container()->localScale().x, 0.0f);
    // The container starts below its resting place and at scale 0, then rises and grows into
    // place.
    EXPECT_FLOAT_EQ(container()->localPosition().y, rest.y - MysteryBoxCollectComponent::RiseDistance);
    runtime->runFrames(2);
    EXPECT_TRUE(at("MysteryBoxReveal/Panel/MysteryBox")->getComponent<engine::Animator>()->isInState("Opening"));

    // Stops just short of the reveal, when neither the sound nor the close button may have come.
    // The second wait carries the 0.1 seconds over, so together they cover RevealDelay plus
    // RevealTime.
    wait(MysteryBoxCollectComponent::RevealDelay - 0.1f);
    EXPECT_EQ(feedback.sounds(EnumSound::SfxMysteryCollect), 0);
    EXPECT_FALSE(shown("MysteryBoxReveal/Panel/CloseButton"));
    wait(MysteryBoxCollectComponent::RevealTime + 0.1f);
    EXPECT_EQ(feedback.sounds(EnumSound::SfxMysteryCollect), 1);
    EXPECT_TRUE(shown("MysteryBoxReveal/Panel/CloseButton"));
    EXPECT_FLOAT_EQ(container()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(container()->localPosition().y, rest.y);

    closeButton()->submit();
    EXPECT_FALSE(shown("MysteryBoxReveal/Panel"));
    EXPECT_EQ(feedback.sounds(EnumSound::SfxClick), 1);
}

TEST_F(MysteryBoxTest, FivePurchasesInARowAddFivePowerUpsEachShownWithItsRow) {
    // Exactly five boxes at 500 each, so the balance ends at 0 and the button is disabled.
    setGold(2500);
    // Read before the first purchase. If a new reveal took the container's lowered position as its
    // resting place, every restart could end RiseDistance further down.
    const engine::Vec2 rest = container()->localPosition();
    const int health = PowerupManager::GetCount(EnumPowerup::PlusHealth);
    const int damage = PowerupManager::GetCount(EnumPowerup::PlusDamage);
    const int lives = PowerupManager::GetCount(EnumPowerup::PlusLife);
    for (int i = 0; i < 5; ++i) {
        const int healthBefore = PowerupManager::GetCount(EnumPowerup::PlusHealth);
        panel->OnClickOpenButton();
        const bool isHealth = PowerupManager::GetCount(EnumPowerup::PlusHealth) > healthBefore;
        EXPECT_EQ(revealText("PowerUpDescription"), isHealth ? "Extra health" : "Extra damage") << i;
        EXPECT_EQ(revealText("PowerUpValue"), isHealth ? "+1" : "+2") << i;
        // Ten frames are a sixth of a second, after which the next box is opened without closing
        // the window.
        runtime->runFrames(10);
    }
    EXPECT_EQ(GoldManager::GetGold(), 0);
    EXPECT_FALSE(openButton()->interactable);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusHealth) - health +
                  PowerupManager::GetCount(EnumPowerup::PlusDamage) - damage,
              5);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusLife), lives);

    wait(MysteryBoxCollectComponent::RevealDelay + MysteryBoxCollectComponent::RevealTime);
    EXPECT_FLOAT_EQ(container()->localPosition().y, rest.y) << "the last reveal ends where the first would";
    EXPECT_FLOAT_EQ(container()->localScale().x, 1.0f);
    EXPECT_TRUE(shown("MysteryBoxReveal/Panel/CloseButton"));
}

// A window that only records what it is asked to reveal.
class RecordingReveal : public engine::Component, public IMysteryBoxCollectComponent {
public:
    // The map is keyed by the row's Type, and a kind seen for the first time starts from 0.
    void Open(PowerUpModel powerUpModel) override { ++revealed[powerUpModel.Type]; }
    std::map<int, int> revealed;
};

// Runs on PickupTest and not MysteryBoxTest, so the fixture places no panel or window of its own
// and the recorder is the one registered.
TEST_F(PickupTest, BoxesHoldExtraHealthOrExtraDamageWithEvenOddsAndNeverALife) {
    engine::Random::seed(11);
    auto* reveal = entity("Reveal")->addComponent<RecordingReveal>();
    MysteryBoxManager::SetMysteryBoxCollectComponent(reveal);
    constexpr int Boxes = 400;
    for (int i = 0; i < Boxes; ++i) MysteryBoxManager::Open();
    // Uses count because operator[] would insert an entry for the kind that must be absent.
    EXPECT_EQ(reveal->revealed.count(static_cast<int>(EnumPowerup::PlusLife)), 0u);
    // With 400 boxes each kind is expected 200 times, give or take 50.
    EXPECT_NEAR(reveal->revealed[static_cast<int>(EnumPowerup::PlusHealth)], Boxes / 2, Boxes / 8);
    EXPECT_NEAR(reveal->revealed[static_cast<int>(EnumPowerup::PlusDamage)], Boxes / 2, Boxes / 8);
    // PickupTest::TearDown names only CoinManager, so the manager holding the recorder is reset
    // here.
    MysteryBoxManager::ResetForTests();
}

}  // namespace
