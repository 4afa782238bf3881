// The armory shop as the player uses it: its tabs and cards, the upgrade and purchase panels,
// and what a press stores.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "armory/armory_screen_fixture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "game/app/game_manager.h"
#include "game/armory/screens/armory_purchase_component.h"
#include "game/armory/screens/armory_shop_component.h"
#include "game/armory/screens/armory_upgrade_component.h"

namespace {

// Far above the prices met here, such as 11002 for the gas mask, so gold is not what stops a
// purchase.
constexpr int Plenty = 1000000;

// Keeps the open shop and finds its cards and panels anew on each call, so the helpers follow
// `shop` when a test reopens it.
class ArmoryShopTest : public ArmoryScreenTest {
protected:
    void OpenShop() {
        // Tests that loop over cases reopen the shop; the old one is removed at once so that two
        // shops do not stand in the scene together.
        if (shop) runtime->destroyImmediate(shop);
        shop = Open("UI/ArmoryShop");
        // Feedback from the opening is dropped, so later counts cover what the test does next.
        feedback.events.clear();
    }
    engine::Entity* Card(const std::string& tab, int number) {
        // Card numbers start at 1, so the entry at index 3 of a stored list is looked up as card
        // 4.
        return At(shop, "Lists/" + tab + "/Content/Card" + std::to_string(number));
    }
    engine::Entity* UpgradePanel() { return At(shop, "Upgrade"); }
    engine::Entity* PurchasePanel() { return At(shop, "Purchase"); }
    // Gives tests the component itself, so they can call OnClickBuyButton without going through
    // the button, as the stale-panel cases need.
    ArmoryUpgradeComponent* Upgrade() { return UpgradePanel()->getComponent<ArmoryUpgradeComponent>(); }
    ArmoryPurchaseComponent* Purchase() { return PurchasePanel()->getComponent<ArmoryPurchaseComponent>(); }
    ArmoryShopComponent* Shop() { return shop->getComponent<ArmoryShopComponent>(); }
    float ContentHeight(const std::string& tab) {
        return At(shop, "Lists/" + tab + "/Content")->getComponent<engine::UIRect>()->size.y;
    }
    int CardsShown(const std::string& tab) {
        int shown = 0;
        // Unused cards may remain as inactive children, so the active flag is counted and not the
        // number of children.
        for (const auto& card : At(shop, "Lists/" + tab + "/Content")->children()) shown += card->activeSelf() ? 1 : 0;
        return shown;
    }

    // The machine gun at `level`, unlocked, beside the equipped default weapon.
    static void StoreMachineGun(int level, bool unlocked = true) {
        // The machine gun is the second entry, which is why tests look for it on card 2. Its level
        // is written unchecked, so values outside 1 to 5 can be stored as well.
        StoreWeapons({{EnumWeapon::DefaultWeapon, 1, true, true},
                      {EnumWeapon::MachineGun, level, unlocked, false},
                      {EnumWeapon::ShotGun, 1, false, false},
                      {EnumWeapon::GrenadeLauncher, 1, false, false}});
    }
    static void StoreGasMask(bool sold) {
        // The gas mask is the fourth entry: card 4 on the Head tab and index 3 in the stored list.
        // The default head is the equipped one.
        StoreHeads({{EnumHead::DefaultHead, true, true, true},
                    {EnumHead::SummerMaleHead, true, false, false},
                    {EnumHead::SummerFemaleHead, true, false, false},
                    {EnumHead::GasMaskHead, true, false, sold}});
    }
    // Returns the level of the first entry of that kind. The fallback of -100 lies below the
    // lowest level stored here, -2, so a missing entry cannot pass for a stored level.
    static int StoredLevel(EnumWeapon kind) {
        for (const auto& entry : StoredWeapons().ArmoryWeaponModels) {
            if (entry.EnumWeapon == kind) return entry.Level;
        }
        return -100;
    }
    // A missing entry reads as unsold, so a true result also shows that the entry is still in the
    // list.
    static bool StoredSold(EnumHead kind) {
        for (const auto& entry : StoredHeads().ArmoryHeadModels) {
            if (entry.EnumHead == kind) return entry.IsSold;
        }
        return false;
    }

    // Not owned: the entity belongs to the runtime, and the pointer is replaced on each OpenShop.
    engine::Entity* shop = nullptr;
};

TEST_F(ArmoryShopTest, EachListTabShowsOneCardPerKindAndTheGoldTabKeepsTheListTab) {
    // Expected card count and content height for a tab. The heights go with the counts: 190 for
    // three cards and 230 for four, so the fourth adds 40.
    struct TabCase {
        const char* tab;
        int cards;
        float height;
    };
    // The weapons tab is open already; it comes last.
    const std::vector<TabCase> cases = {
        {"Grenades", 3, 190}, {"Head", 4, 230}, {"Body", 4, 230}, {"Arms", 4, 230}, {"Feet", 4, 230}, {"Weapons", 4, 230},
    };
    OpenShop();
    EXPECT_EQ(feedback.sounds(), 0) << "the first opening plays no click";
    EXPECT_FALSE(Shown(shop, "Upgrade"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        // The tab of the open list cannot be pressed, so the order of the cases matters: starting
        // with Weapons would press a disabled tab.
        Press(shop, std::string("Tabs/") + c.tab);
        EXPECT_EQ(CardsShown(c.tab), c.cards);
        EXPECT_EQ(ContentHeight(c.tab), c.height);
        for (const auto& other : cases) {
            // Checks the other lists too, so a list left open by the previous tab is caught.
            EXPECT_EQ(Shown(shop, std::string("Lists/") + other.tab), other.tab == std::string(c.tab)) << other.tab;
            const bool pressable = At(shop, std::string("Tabs/") + other.tab)->getComponent<engine::UIButton>()->interactable;
            EXPECT_EQ(pressable, other.tab != std::string(c.tab)) << other.tab;
        }
    }
    // Six cases make six presses, and each must give one click.
    EXPECT_EQ(feedback.count("sfx SfxClick"), static_cast<int>(cases.size()));

    // Weapons was pressed last, so this is the weapon list's scroll view, kept for comparison
    // after the gold tab opens.
    engine::UIScrollView* weapons = Shop()->CurrentScrollRect();
    Press(shop, "Tabs/Gold");
    EXPECT_EQ(Shop()->CurrentScrollRect(), weapons) << "the gold tab leaves the list tab current";
    EXPECT_TRUE(Shown(shop, "Lists/Gold"));
    // The gold cards must still read "loading", with their buttons off, after these frames have
    // run.
    runtime->runFrames(2);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        engine::Entity* card = Card("Gold", i);
        EXPECT_EQ(TextAt(card, "Gold"), "loading");
        EXPECT_EQ(TextAt(card, "BuyButton/Cost"), "loading");
        EXPECT_FALSE(At(card, "BuyButton")->getComponent<engine::UIButton>()->interactable);
    }
}

// A stored level and an amount of gold, with the cost text, button state and lit stars they must
// lead to. Cost and stars are checked on both the card and the panel, so the two cannot drift
// apart.
struct UpgradeCase {
    const char* name;
    int level;
    int gold;  // < 0: the upgrade's price plus this
    std::string cost;
    std::string button;
    int stars;
};

TEST_F(ArmoryShopTest, TheUpgradePanelFollowsTheStoredLevelAndTheGold) {
    // The machine gun's id is 2, so this is 2002 and price4 is 2005. With 2002 gold the first
    // upgrade can be bought; with 2001 it cannot.
    const int price1 = UpgradePrice(EnumWeapon::MachineGun, 1);
    const int price4 = UpgradePrice(EnumWeapon::MachineGun, 4);
    const std::vector<UpgradeCase> cases = {
        {"level 1, gold exactly the price", 1, price1, std::to_string(price1), "enabled", 1},
        {"level 1, one gold short", 1, price1 - 1, std::to_string(price1), "disabled", 1},
        {"level 4, affordable", 4, Plenty, std::to_string(price4), "enabled", 4},
        {"level 5: fully upgraded", 5, Plenty, "MAX", "disabled", 5},
        {"stored level 0: not for sale", 0, Plenty, "-", "disabled", 0},
        {"stored level -2: not for sale", -2, Plenty, "-", "disabled", 0},
        {"stored level 7: drawn as fully upgraded", 7, Plenty, "MAX", "disabled", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Level and gold are stored before OpenShop, so the new shop draws from them.
        StoreMachineGun(c.level);
        SetGold(c.gold);
        OpenShop();
        engine::Entity* card = Card("Weapons", 2);
        EXPECT_EQ(TextAt(card, "CostPlate/Cost"), c.cost);
        EXPECT_EQ(StarsOn(card, "Stars"), c.stars);
        // The badge belongs to "MAX" alone; a level that is not for sale shows "-" without it.
        EXPECT_EQ(Shown(card, "CostPlate/Badge"), c.cost == "MAX");

        Press(card, "");
        // Fatal, because the remaining checks read the panel this press should have opened.
        ASSERT_TRUE(Shown(shop, "Upgrade"));
        EXPECT_EQ(TextAt(UpgradePanel(), "Window/BuyButton/Cost"), c.cost);
        EXPECT_EQ(ButtonState(UpgradePanel(), "Window/BuyButton"), c.button);
        EXPECT_EQ(StarsOn(UpgradePanel(), "Window/Stars"), c.stars);
        // Damage is looked up by the real level, unlike the stars. Level 4 gives 200 + 4 = 204,
        // while level 7 is drawn with five stars but has no damage row value and shows -1.
        const bool known = c.level >= 1 && c.level <= 5;
        EXPECT_EQ(TextAt(UpgradePanel(), "Window/Damage"), "Damage: " + std::to_string(known ? 200 + c.level : -1));
        // Comparing the whole list shows that opening the panel gives one click and no other
        // feedback.
        EXPECT_EQ(feedback.texts(), std::vector<std::string>{"sfx SfxClick"});
    }
}

TEST_F(ArmoryShopTest, TheUnlimitedSignStandsForAmmunitionOfMinusOne) {
    DatabaseTables tables = SampleArmoryTables();
    // Changes a copy of the sample tables, which must be installed before the shop opens and reads
    // them. Row 0 belongs to item id 1.
    tables.armoryAmmoModels[0].Level1 = -1;  // the default weapon at level 1
    DatabaseQueryManager::SetForTests(tables);
    StoreMachineGun(1);
    OpenShop();
    Press(Card("Weapons", 1), "");
    EXPECT_TRUE(Shown(UpgradePanel(), "Window/AmmoUnlimited"));
    EXPECT_FALSE(Shown(UpgradePanel(), "Window/Ammo"));
    // Closed before the next card is pressed, so the second half also shows that the sign is
    // cleared when the same panel is reused for another weapon.
    Press(UpgradePanel(), "Window/CloseButton");
    EXPECT_FALSE(Shown(shop, "Upgrade"));
    Press(Card("Weapons", 2), "");
    EXPECT_FALSE(Shown(UpgradePanel(), "Window/AmmoUnlimited"));
    EXPECT_EQ(TextAt(UpgradePanel(), "Window/Ammo"), "21") << "the machine gun's level-1 ammunition";
}

TEST_F(ArmoryShopTest, ALockedWeaponCardIsHalfClearShowsItsLockAndCannotBePressed) {
    // Level 3 lies within the normal range, so the lock is the one thing that can disable this
    // card.
    StoreMachineGun(3, false);
    OpenShop();
    engine::Entity* card = Card("Weapons", 2);
    EXPECT_TRUE(Shown(card, "Lock"));
    EXPECT_EQ(ButtonState(card, ""), "disabled");
    EXPECT_EQ(StarsOn(card, "Stars"), 3) << "its stars and price still show";
    EXPECT_EQ(TextAt(card, "CostPlate/Cost"), std::to_string(UpgradePrice(EnumWeapon::MachineGun, 3)));
    // The card has a button, so Press succeeds in submitting it; the locked state must keep the
    // panel from opening.
    Press(card, "");
    EXPECT_FALSE(Shown(shop, "Upgrade"));
    // The default weapon is unlocked, which shows that the lock is drawn per card.
    EXPECT_FALSE(Shown(Card("Weapons", 1), "Lock"));
}

TEST_F(ArmoryShopTest, AnUpgradeStoresTheLevelAndTheGoldAndRedrawsToMax) {
    const int price = UpgradePrice(EnumWeapon::MachineGun, 4);
    StoreMachineGun(4);
    // 2005 + 10 = 2015 gold, so exactly 10 must remain after the upgrade.
    SetGold(price + 10);
    OpenShop();
    Press(Card("Weapons", 2), "");
    // Removes the click that opened the panel, leaving the sounds of the purchase.
    feedback.events.clear();
    // Cleared first, so finding it true afterwards proves that the purchase set it.
    GameManager::SetIsUpdateGoldWithAnimation(false);

    Press(UpgradePanel(), "Window/BuyButton");

    EXPECT_EQ(StoredLevel(EnumWeapon::MachineGun), 5);
    EXPECT_EQ(Gold(), 10);
    EXPECT_TRUE(GameManager::GetIsUpdateGoldWithAnimation());
    // The order counts: the click comes before the coin sound.
    EXPECT_EQ(feedback.texts(), (std::vector<std::string>{"sfx SfxClick", "sfx SfxGainCoin"}));
    EXPECT_EQ(TextAt(UpgradePanel(), "Window/BuyButton/Cost"), "MAX");
    EXPECT_EQ(ButtonState(UpgradePanel(), "Window/BuyButton"), "disabled");
    EXPECT_EQ(StarsOn(UpgradePanel(), "Window/Stars"), 5);
    EXPECT_TRUE(Shown(shop, "Upgrade")) << "the panel stays open";
    // The shop has not been reopened, so the purchase itself must have refreshed the card behind
    // the panel.
    EXPECT_EQ(TextAt(Card("Weapons", 2), "CostPlate/Cost"), "MAX") << "the cards are redrawn";
}

// A change made behind an open panel, with the level and gold that must hold once the buy handler
// has run.
struct StaleCase {
    const char* name;
    int level;
    std::function<void()> meanwhile;  // between drawing the panel and the press
    int levelAfter;
    int gold;  // before the press, and still after it
};

// The buy button shows the state when the panel was drawn; the press checks again and charges
// nothing for what it can no longer buy.
TEST_F(ArmoryShopTest, AStaleUpgradePanelChargesOnlyWhatThePressCanStillBuy) {
    // 2004 for the step from level 3 and 2005 from level 4. In the first case the earlier press
    // leaves 1000000 - 2005 = 997995, and the second must leave that untouched.
    const int price3 = UpgradePrice(EnumWeapon::MachineGun, 3);
    const int price4 = UpgradePrice(EnumWeapon::MachineGun, 4);
    // The lambdas capture locals and the fixture by reference; they run inside this test, while
    // both are alive. The last case needs no change in between: subtracting a price of -1 would
    // raise the gold by 1.
    const std::vector<StaleCase> cases = {
        {"pressed a second time, the first having reached level 5", 4, [&] { Upgrade()->OnClickBuyButton(); }, 5,
         Plenty - price4},
        {"the gold spent elsewhere", 3, [&] { SetGold(price3 - 1); }, 3, price3 - 1},
        {"locked meanwhile (an edited save)", 3, [] { StoreMachineGun(3, false); }, 3, Plenty},
        {"fully upgraded meanwhile", 3, [] { StoreMachineGun(5); }, 5, Plenty},
        {"a stored level 0, whose price of -1 would add gold", 0, [] {}, 0, Plenty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreMachineGun(c.level);
        SetGold(Plenty);
        OpenShop();
        Press(Card("Weapons", 2), "");
        // Must come after the card press, so that the panel has been drawn from the older state.
        c.meanwhile();
        // Confirms the starting point: the first case has already paid once, the second has had
        // its gold lowered to 2003.
        EXPECT_EQ(Gold(), c.gold);
        // The first case's earlier purchase plays a coin sound of its own, which must not count
        // against the stale press.
        feedback.events.clear();

        // Called directly because the button may already be disabled, and the handler's own check
        // is what is being tested.
        Upgrade()->OnClickBuyButton();

        EXPECT_EQ(StoredLevel(EnumWeapon::MachineGun), c.levelAfter);
        EXPECT_EQ(Gold(), c.gold);
        EXPECT_EQ(feedback.count("sfx SfxGainCoin"), 0);
        // A refused purchase must also refresh the panel, or it would go on offering what cannot
        // be bought.
        EXPECT_EQ(ButtonState(UpgradePanel(), "Window/BuyButton"), "disabled") << "redrawn";
    }
}

// The bought flag and the gold, with the cost text and button state expected from them. Gear has
// no levels, so the flag takes the place of "MAX".
struct PurchaseCase {
    const char* name;
    bool sold;
    int gold;
    std::string cost;
    std::string button;
};

TEST_F(ArmoryShopTest, ThePurchasePanelFollowsTheBoughtFlagAndTheGold) {
    // 11002 for the gas mask, item id 11; with 11001 gold the button is disabled.
    const int price = GearPrice(EnumHead::GasMaskHead);
    const std::vector<PurchaseCase> cases = {
        {"gold exactly the price", false, price, std::to_string(price), "enabled"},
        {"one gold short", false, price - 1, std::to_string(price), "disabled"},
        {"already bought", true, Plenty, "SOLD", "disabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreGasMask(c.sold);
        SetGold(c.gold);
        OpenShop();
        // The shop opens on the weapons tab, so the head list has to be opened first.
        Press(shop, "Tabs/Head");
        engine::Entity* card = Card("Head", 4);
        EXPECT_EQ(TextAt(card, "CostPlate/Cost"), c.cost);
        EXPECT_EQ(Shown(card, "CostPlate/Badge"), c.sold);
        Press(card, "");
        ASSERT_TRUE(Shown(shop, "Purchase"));
        EXPECT_EQ(TextAt(PurchasePanel(), "Window/BuyButton/Cost"), c.cost);
        EXPECT_EQ(ButtonState(PurchasePanel(), "Window/BuyButton"), c.button);
        // Lives added by item id 11: 100 * 11 + 1 = 1101. They are shown even when the piece is
        // already bought.
        EXPECT_EQ(TextAt(PurchasePanel(), "Window/Life"), "+1101");
        // The purchase panel must know that it was opened for a head, since gear comes in several
        // kinds.
        EXPECT_EQ(Purchase()->Index(), ArmoryPurchaseComponent::HeadIndex);
    }
}

TEST_F(ArmoryShopTest, BuyingGearMarksItSoldWithoutEquippingItAndAStalePanelChargesOnce) {
    const int price = GearPrice(EnumHead::GasMaskHead);
    StoreGasMask(false);
    // 33006 gold still leaves 22004 after one purchase. A second one would be affordable, so the
    // bought flag is what has to stop it.
    SetGold(price * 3);
    OpenShop();
    Press(shop, "Tabs/Head");
    Press(Card("Head", 4), "");
    feedback.events.clear();

    Purchase()->OnClickBuyButton();
    Purchase()->OnClickBuyButton();  // the panel as drawn before the first press

    EXPECT_TRUE(StoredSold(EnumHead::GasMaskHead));
    EXPECT_EQ(Gold(), price * 2);
    // StoreGasMask puts the gas mask at index 3 and the default head at index 0; buying must leave
    // the default head equipped.
    EXPECT_FALSE(StoredHeads().ArmoryHeadModels[3].IsEquipped);
    EXPECT_TRUE(StoredHeads().ArmoryHeadModels[0].IsEquipped);
    EXPECT_EQ(TextAt(PurchasePanel(), "Window/BuyButton/Cost"), "SOLD");
    EXPECT_EQ(ButtonState(PurchasePanel(), "Window/BuyButton"), "disabled");
    EXPECT_EQ(TextAt(Card("Head", 4), "CostPlate/Cost"), "SOLD");
    EXPECT_EQ(feedback.count("sfx SfxGainCoin"), 1);

    // Gold spent elsewhere after the panel was drawn buys nothing either.
    StoreGasMask(false);
    // Redraws the panel as unsold while 22004 gold is still there, so the button is offered before
    // the gold drops to 11001.
    Press(Card("Head", 4), "");
    SetGold(price - 1);
    Purchase()->OnClickBuyButton();
    EXPECT_FALSE(StoredSold(EnumHead::GasMaskHead));
    EXPECT_EQ(Gold(), price - 1);
    EXPECT_EQ(ButtonState(PurchasePanel(), "Window/BuyButton"), "disabled");
}

// A stored list may hold a kind twice (an edited or cloud save): one card per kind, the first
// entry of each, and the cards there are.
TEST_F(ArmoryShopTest, DuplicateEntriesGetOneCardPerKindAndKindsBeyondTheCardsAreLogged) {
    // The two machine gun entries differ in level, so the three stars checked below tell which one
    // was used.
    StoreWeapons({{EnumWeapon::DefaultWeapon, 1, true, true},
                  {EnumWeapon::MachineGun, 3, true, false},
                  {EnumWeapon::MachineGun, 1, true, false},
                  {EnumWeapon::DefaultWeapon, 2, true, false},
                  {EnumWeapon::ShotGun, 1, false, false},
                  {EnumWeapon::GrenadeLauncher, 1, false, false}});
    OpenShop();
    // Six entries reduce to four kinds, and the height follows the kinds, not the entries.
    EXPECT_EQ(CardsShown("Weapons"), 4);
    EXPECT_EQ(ContentHeight("Weapons"), 230);
    EXPECT_EQ(StarsOn(Card("Weapons", 2), "Stars"), 3) << "the first machine gun entry";
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "The weapon list holds 6 entries for 4 kinds"));

    // Leaves three cards for four kinds. GrenadeLauncher is the last kind in the list, so it is
    // the one without a card.
    runtime->destroyImmediate(Card("Weapons", 4));
    // Redraws the list through the handler, because the button of the tab already open is
    // disabled.
    Shop()->OnClickArmoryWeaponButton();
    EXPECT_EQ(CardsShown("Weapons"), 3);
    // The height counts the cards in use: three give 190 again, although the list holds four
    // kinds.
    EXPECT_EQ(ContentHeight("Weapons"), 190);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "no weapon card left for GrenadeLauncher"));
}

}  // namespace
