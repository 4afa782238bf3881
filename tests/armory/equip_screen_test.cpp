// The equipment screen: its tabs and cards, the equipped pictures, and what an equip press
// stores or refuses.
#include <functional>
#include <string>
#include <vector>

#include "armory/armory_screen_fixture.h"
#include "engine/ui/ui_rect.h"
#include "game/armory/screens/equip_component.h"
#include "game/armory/screens/equip_item_components.h"
#include "game/armory/screens/equip_manager.h"

namespace {

// Helpers for opening the screen and reading its cards; the tests first store the lists that the
// screen is to show.
class EquipScreenTest : public ArmoryScreenTest {
protected:
    // Any earlier screen is destroyed first, so a test can store other lists and open again. The
    // feedback is cleared after opening, so later sound checks count only what the test presses.
    void OpenEquip() {
        if (screen) runtime->destroyImmediate(screen);
        screen = Open("UI/Equip");
        feedback.events.clear();
    }
    // Card numbers start at 1 while the stored lists start at 0: Card3 shows stored[2].
    engine::Entity* Card(const std::string& tab, int number) {
        return At(screen, "Lists/" + tab + "/Content/Card" + std::to_string(number));
    }
    EquipComponent* Screen() { return screen->getComponent<EquipComponent>(); }
    std::string Label(const std::string& tab, int number) { return TextAt(Card(tab, number), "EquipButton/Label"); }
    float ContentHeight(const std::string& tab) {
        return At(screen, "Lists/" + tab + "/Content")->getComponent<engine::UIRect>()->size.y;
    }
    // Works for each kind of stored list whose entries have IsEquipped. The tests use it to show
    // that a slot ends with exactly one equipped entry.
    template <class List>
    static int EquippedCount(const List& entries) {
        int equipped = 0;
        for (const auto& entry : entries) equipped += entry.IsEquipped ? 1 : 0;
        return equipped;
    }

    engine::Entity* screen = nullptr;
};

TEST_F(EquipScreenTest, EquippingTheShotgunOverTheDefaultWeaponLeavesExactlyOneEquipped) {
    // The number is the level, which the card shows as stars (3 for the shotgun), and the last
    // flag says whether the entry is equipped.
    StoreWeapons({{EnumWeapon::DefaultWeapon, 1, true, true},
                  {EnumWeapon::MachineGun, 2, true, false},
                  {EnumWeapon::ShotGun, 3, true, false},
                  {EnumWeapon::GrenadeLauncher, 1, false, false}});
    OpenEquip();
    EXPECT_EQ(Label("Weapons", 1), "Equipped");
    EXPECT_EQ(Label("Weapons", 3), "Equip");
    EXPECT_EQ(StarsOn(Card("Weapons", 3), "Stars"), 3);
    EXPECT_EQ(SpriteAt(screen, "Equipped/Weapon/Picture"), "weapons:weapon/DefaultWeapon/idle");

    Press(Card("Weapons", 3), "EquipButton");

    // Read back from the save and not from the cards, so the test proves that the press was
    // stored.
    const auto stored = StoredWeapons().ArmoryWeaponModels;
    EXPECT_EQ(EquippedCount(stored), 1);
    EXPECT_TRUE(stored[2].IsEquipped);
    EXPECT_EQ(Label("Weapons", 3), "Equipped");
    EXPECT_EQ(Label("Weapons", 1), "Equip") << "every card of the tab is redrawn";
    EXPECT_EQ(SpriteAt(screen, "Equipped/Weapon/Picture"), "weapons:weapon/ShotGun/idle");
    // The whole list is compared, so a second click or any other feedback would fail as well.
    EXPECT_EQ(feedback.texts(), std::vector<std::string>{"sfx SfxClick"});

    // Equipping it again stores the same list.
    const std::string before = PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon);
    Press(Card("Weapons", 3), "EquipButton");
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon), before);
}

TEST_F(EquipScreenTest, TwoEquippedEntriesShowTheFirstUntilAnEquipInTheSlotRepairsThem) {
    // The third value is the equipped flag, set here for both SummerMale and GasMask; the last one
    // says whether the piece was bought.
    StoreHeads({{EnumHead::DefaultHead, true, false, true},
                {EnumHead::SummerMaleHead, true, true, true},
                {EnumHead::SummerFemaleHead, true, false, true},
                {EnumHead::GasMaskHead, true, true, true}});
    OpenEquip();
    // SummerMale comes before GasMask in the list, so its picture is the one shown.
    EXPECT_EQ(SpriteAt(screen, "Equipped/Head/Picture"), "soldier:gear/head/SummerMale");
    Screen()->OnClickHeadButton();
    Press(Card("Head", 3), "EquipButton");
    const auto stored = StoredHeads().ArmoryHeadModels;
    // The press on the third card must clear both old flags, SummerMale's and GasMask's. Clearing
    // only the one whose picture was shown would leave a count of 2.
    EXPECT_EQ(EquippedCount(stored), 1);
    EXPECT_TRUE(stored[2].IsEquipped);
    EXPECT_EQ(SpriteAt(screen, "Equipped/Head/Picture"), "soldier:gear/head/SummerFemale");
}

// One attempt at equipping something that is not allowed. The store and stored functions let a
// single test body serve lists of different types.
struct RefusalCase {
    const char* name;
    const char* tab;
    int card;
    std::function<void()> store;
    std::function<std::string()> stored;  // the slot's stored list
    // Locked weapons and grenades show the lock, while gear that is merely unbought does not,
    // although the button is disabled for both.
    bool lockShown;
};

// The button of what may not be equipped is disabled; a press that reaches it anyway (a panel
// drawn before the save changed) stores nothing.
TEST_F(EquipScreenTest, ALockedWeaponOrGrenadeAndGearNotBoughtCannotBeEquipped) {
    const std::vector<RefusalCase> cases = {
        {"a locked weapon", "Weapons", 2,
         [] { StoreWeapons({{EnumWeapon::DefaultWeapon, 1, true, true}, {EnumWeapon::MachineGun, 1, false, false}}); },
         [] { return PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon); }, true},
        {"a locked grenade", "Grenades", 2,
         [] { StoreGrenades({{EnumGrenade::DefaultGrenade, 1, true, true}, {EnumGrenade::Molotov, 2, false, false}}); },
         [] { return PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryGrenade); }, true},
        {"a helmet not bought", "Head", 4,
         [] {
             StoreHeads({{EnumHead::DefaultHead, true, true, true},
                         {EnumHead::SummerMaleHead, true, false, false},
                         {EnumHead::SummerFemaleHead, true, false, false},
                         {EnumHead::GasMaskHead, true, false, false}});
         },
         [] { return PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryHead); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is stored before the screen is opened, so the cards are drawn from this case's
        // data.
        c.store();
        OpenEquip();
        Press(screen, std::string("Tabs/") + c.tab);
        engine::Entity* card = Card(c.tab, c.card);
        EXPECT_EQ(ButtonState(card, "EquipButton"), "disabled");
        EXPECT_EQ(Shown(card, "Lock"), c.lockShown);
        // Taken just before the attempt, so the later comparison covers the refused equip and
        // nothing from opening the screen.
        const std::string before = c.stored();

        auto* equipCard = card->getComponent<BaseEquipItemComponent>();
        ASSERT_NE(equipCard, nullptr);
        // Called directly on the card because the disabled button would stop an ordinary press.
        // The card has to check for itself and answer false.
        EXPECT_FALSE(equipCard->UpdateEquipItem());

        EXPECT_EQ(c.stored(), before);
        EXPECT_EQ(TextAt(card, "EquipButton/Label"), "Equip");
        EXPECT_TRUE(Logged(engine::LogLevel::Info, "may not be equipped"));
    }
}

TEST_F(EquipScreenTest, ABoughtPieceCanBeEquippedAndAListWithoutEquippedEntryShowsTheDefault) {
    // No entry has the equipped flag, and only the default and the gas mask are bought.
    StoreHeads({{EnumHead::DefaultHead, true, false, true},
                {EnumHead::SummerMaleHead, true, false, false},
                {EnumHead::SummerFemaleHead, true, false, false},
                {EnumHead::GasMaskHead, true, false, true}});
    OpenEquip();
    // The default picture is a fallback for display, and the warning records that the list had no
    // equipped entry.
    EXPECT_EQ(SpriteAt(screen, "Equipped/Head/Picture"), "soldier:gear/head/Default");
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "The head list has no equipped entry"));

    Press(screen, "Tabs/Head");
    // Cards 4 and 2 differ only in the bought flag, so that flag alone decides whether the button
    // is enabled.
    EXPECT_EQ(ButtonState(Card("Head", 4), "EquipButton"), "enabled");
    EXPECT_EQ(ButtonState(Card("Head", 2), "EquipButton"), "disabled");
    EXPECT_FALSE(Shown(Card("Head", 2), "Lock")) << "unbought, not locked";
    Press(Card("Head", 4), "EquipButton");
    EXPECT_TRUE(StoredHeads().ArmoryHeadModels[3].IsEquipped);
    EXPECT_EQ(SpriteAt(screen, "Equipped/Head/Picture"), "soldier:gear/head/GasMask");
}

TEST_F(EquipScreenTest, TabsSizeTheirListAndShowingTheScreenOpensTheWeapons) {
    OpenEquip();
    EXPECT_TRUE(Shown(screen, "Lists/Weapons"));
    // The content height follows the open tab: 235 for the weapons and 195 for the grenades.
    EXPECT_EQ(ContentHeight("Weapons"), 235);
    Press(screen, "Tabs/Grenades");
    EXPECT_EQ(ContentHeight("Grenades"), 195);
    EXPECT_FALSE(Shown(screen, "Lists/Weapons"));
    // Opening the screen selects the weapons too, but OpenEquip clears the feedback afterwards, so
    // the one click is that of the Grenades tab.
    EXPECT_EQ(feedback.count("sfx SfxClick"), 1);

    // Hidden while the grenades are open, so the check after showing it again proves a return to
    // the weapons and not a remembered tab.
    screen->setActive(false);
    EXPECT_EQ(EquipManager::CountEquipComponents(), 0u) << "the screen and its cards leave with it";
    screen->setActive(true);
    EXPECT_TRUE(Shown(screen, "Lists/Weapons")) << "shown again, it opens the weapons";
    // Cards of the closed tabs are not counted; after hiding, the count starts again from 0, so
    // duplicates would show here.
    EXPECT_EQ(EquipManager::CountEquipComponents(), 5u) << "the screen and the four weapon cards";
}

}  // namespace
