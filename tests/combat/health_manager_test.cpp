/*
 * Checks the player's health count together with the bar that displays it. The tests add a bar,
 * mostly with a fake player, take points off through HealthManager::DeductHealth and then compare
 * the count, the text, the slider and the recorded feedback. The bar comes before the first hit,
 * because adding it refills health and ends immortality. Time passes only through advance(), so
 * the two-second immortality window opens and closes at exact frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_image.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "game/combat/health_component.h"
#include "health_test_fixture.h"

namespace {

class HealthManagerTest : public HealthTest {
protected:
    // The bar with its three widgets; registering sets full health.
    HealthComponent* addHealthBar() {
        engine::Entity* bar = runtime->createEntity("HealthBar");
        slider = runtime->createEntity("HealthSlider", bar)->addComponent<engine::UISlider>();
        text = runtime->createEntity("HealthText", bar)->addComponent<engine::UIText>();
        runtime->createEntity("HeadImage", bar)->addComponent<engine::UIImage>();
        // Added after its children: the tests read the text and the slider straight after this
        // call with no frame in between, so the widgets must exist by the time the component
        // registers.
        return bar->addComponent<HealthComponent>();
    }

    // The target is found by id, so a hit costs a point only after addPlayer() has registered that
    // id.
    void hit() { HealthManager::DeductHealth(ConstantsManager::LocalPlayerId); }

    // Both widgets belong to the runtime. Another addHealthBar() call replaces the pointers, so
    // they follow the newest bar.
    engine::UISlider* slider = nullptr;
    engine::UIText* text = nullptr;
};

struct FullHealthCase {
    std::vector<EnumPowerup> slots;
    int health;
    const char* shown;
};

TEST_F(HealthManagerTest, StageStartsWithFullHealthFromThePowerupsAndNoImmortality) {
    // The base is 3 and a PlusHealth row is worth 2, so two of them give 3 + 2 * 2 = 7. PlusDamage
    // and PlusLife leave health alone.
    const std::vector<FullHealthCase> cases = {
        {{}, 3, "3/3"},
        {{EnumPowerup::PlusHealth}, 5, "5/5"},
        {{EnumPowerup::PlusHealth, EnumPowerup::PlusDamage, EnumPowerup::PlusHealth}, 7, "7/7"},
        {{EnumPowerup::PlusDamage, EnumPowerup::PlusLife}, 3, "3/3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Without this, slot 2 of the third case would keep its PlusHealth, and the fourth case
        // would start with 5 points instead of 3.
        PowerupManager::ClearEquippedPowerUps();
        for (int i = 0; i < static_cast<int>(c.slots.size()); ++i) PowerupManager::EquipPowerup(c.slots[i], i);
        // Set on purpose, so that the false expected below can only come from adding the bar.
        PlayerManager::SetIsImmortal(true);

        addHealthBar();

        EXPECT_EQ(HealthManager::GetHealth(), c.health);
        EXPECT_EQ(HealthManager::GetMaxHealth(), c.health);
        EXPECT_EQ(text->text, c.shown);
        EXPECT_FLOAT_EQ(slider->maxValue, static_cast<float>(c.health));
        EXPECT_FLOAT_EQ(slider->value(), static_cast<float>(c.health));
        EXPECT_FALSE(PlayerManager::GetIsImmortal());
    }
}

TEST_F(HealthManagerTest, HitsWithinTheImmortalityWindowCostOnePoint) {
    addHealthBar();
    FakePlayerComponent* player = addPlayer();

    hit();
    EXPECT_EQ(HealthManager::GetHealth(), 2);
    EXPECT_EQ(text->text, "2/3");
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    EXPECT_TRUE(PlayerManager::GetIsImmortal());

    // Counted from the first hit, the next ones land at 1.0, 1.9 and 2.1 seconds. The first two
    // fall inside the window of 2 seconds and the last falls outside it.
    advance(1.0);
    hit();
    advance(0.9);
    hit();
    EXPECT_EQ(HealthManager::GetHealth(), 2);
    // An ignored hit must not restart the window either, or the hit at 2.1 seconds would still be
    // blocked.
    EXPECT_EQ(player->immortalStarts, 1);

    advance(0.2);  // the window of the first hit has closed
    hit();
    EXPECT_EQ(HealthManager::GetHealth(), 1);
    EXPECT_EQ(text->text, "1/3");
    EXPECT_EQ(player->immortalStarts, 2);
    EXPECT_EQ(feedback.texts(), (std::vector<std::string>{"effect BloodSplat at Soldier", "shake 0.30", "effect BloodSplat at Soldier", "shake 0.30"}));
}

TEST_F(HealthManagerTest, HitsOnAPlayerThatIsNotThereCostNothing) {
    enum class Situation { Hidden, Immortal, AnotherId, Destroyed };
    struct Case {
        const char* name;
        Situation situation;
    };
    const std::vector<Case> cases = {
        {"hidden while respawning", Situation::Hidden},
        {"immortal", Situation::Immortal},
        {"another id", Situation::AnotherId},
        {"destroyed", Situation::Destroyed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Registrations are static and outlive the loop body, so the previous case's player is
        // dropped before a new one takes the same id.
        PlayerManager::ClearPlayerComponents();
        PlayerManager::SetIsImmortal(false);
        addHealthBar();
        feedback.clear();
        FakePlayerComponent* player = addPlayer();
        std::string id = ConstantsManager::LocalPlayerId;
        switch (c.situation) {
            case Situation::Hidden: player->ShowPlayer(false); break;
            case Situation::Immortal: PlayerManager::SetIsImmortal(true); break;
            case Situation::AnotherId: id = "Rival"; break;
            case Situation::Destroyed:
                // The frame after destroy() makes the hit arrive when the entity is already gone.
                // The test does not unregister the player itself.
                runtime->destroy(&player->entity());
                advance(1.0 / 60.0);
                break;
        }

        HealthManager::DeductHealth(id);

        EXPECT_EQ(HealthManager::GetHealth(), 3);
        EXPECT_EQ(text->text, "3/3");
        EXPECT_TRUE(feedback.events.empty());
        EXPECT_EQ(LivesManager::GetLife(), 3);
    }
}

TEST_F(HealthManagerTest, LastPointCostsALifeAtOnceAndTheRespawnHasNoImmortality) {
    addHealthBar();
    FakePlayerComponent* player = addPlayer({4, 0});
    RespawnPointComponent* point = addRespawnPoint({{0, 0}});
    advance(0.6);  // the stage-start appearance
    player->shows.clear();

    hit();
    // Just longer than the immortality window, so all three hits count and health runs 3, 2, 1 and
    // then out.
    advance(2.1);
    hit();
    advance(2.1);
    feedback.clear();
    hit();

    EXPECT_EQ(LivesManager::GetLife(), 2);
    EXPECT_EQ(HealthManager::GetHealth(), 3);
    EXPECT_EQ(text->text, "3/3");
    // The third hit costs a life instead of opening a window, so the number of starts stays at 2.
    EXPECT_EQ(player->immortalStarts, 2);
    EXPECT_FALSE(PlayerManager::GetIsImmortal());
    EXPECT_EQ(feedback.texts(), (std::vector<std::string>{"effect BloodSplat at Soldier", "shake 0.30", "sfx SfxBloodSplat"}));
    EXPECT_FALSE(player->entity().activeSelf());

    advance(0.6);
    EXPECT_TRUE(player->entity().activeSelf());
    hit();  // straight after the respawn: no window protects the player
    EXPECT_EQ(HealthManager::GetHealth(), 2);
    EXPECT_EQ(point->GetRespawnPointIndex(), 0);
}

TEST_F(HealthManagerTest, ResetAndAddHealthShowTheNewCount) {
    addHealthBar();
    addPlayer();
    hit();
    HealthManager::ResetHealth();
    EXPECT_EQ(text->text, "3/3");

    HealthManager::AddHealth();  // no upper limit
    EXPECT_EQ(HealthManager::GetHealth(), 4);
    EXPECT_EQ(text->text, "4/3");
    // The maximum stays at 3 while the count goes to 4, which is why the text reads "4/3".
    EXPECT_FLOAT_EQ(slider->maxValue, 3.0f);
}

TEST_F(HealthManagerTest, WithoutAHealthBarTheCountStillChanges) {
    addPlayer();
    {
        // Adding the bar first fills health to 3, and destroying it leaves a display that was
        // registered and is now gone, a different state from never having had one.
        HealthComponent* bar = addHealthBar();
        runtime->destroy(&bar->entity());
        advance(1.0 / 60.0);
    }
    hit();
    EXPECT_EQ(HealthManager::GetHealth(), 2);
    HealthManager::AddHealth();
    EXPECT_EQ(HealthManager::GetHealth(), 3);
}

}  // namespace
