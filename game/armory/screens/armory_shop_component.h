#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/armory/screens/armory_slot_tabs.h"
#include "game/persistence/armory_models.h"

namespace engine {
class UIScrollView;
}  // namespace engine
class ArmoryPurchaseComponent;
class ArmoryUpgradeComponent;

// The armory shop of the main menu: seven tabs (weapons, grenades, head, body, arms, feet and
// gold). A list tab shows one card per item kind of its slot; a weapon or grenade card opens
// the upgrade panel, a gear card the purchase panel.
//
// Scene data names entity paths from the shop: the seven scroll views, whose content holds
// the cards (at least one per kind of the slot), the two panels and the seven tab buttons.
class ArmoryShopComponent : public engine::Component, public ArmorySlotTabs {
public:
    static constexpr int GoldIndex = SlotCount;
    static constexpr int TabCount = SlotCount + 1;

    // Content height of a list without cards.
    static constexpr float ContentBaseHeight = 150.0f;

    std::string weaponShopScrollView = "Lists/Weapons";
    std::string grenadeShopScrollView = "Lists/Grenades";
    std::string headShopScrollView = "Lists/Head";
    std::string bodyShopScrollView = "Lists/Body";
    std::string armsShopScrollView = "Lists/Arms";
    std::string feetShopScrollView = "Lists/Feet";
    std::string goldScrollView = "Lists/Gold";
    std::string armoryUpgradeComponent = "Upgrade";
    std::string armoryPurchaseComponent = "Purchase";
    std::string weaponArmoryButton = "Tabs/Weapons";
    std::string grenadeArmoryButton = "Tabs/Grenades";
    std::string headArmoryButton = "Tabs/Head";
    std::string bodyArmoryButton = "Tabs/Body";
    std::string armsArmoryButton = "Tabs/Arms";
    std::string feetArmoryButton = "Tabs/Feet";
    std::string goldArmoryButton = "Tabs/Gold";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    // The first opening: the upgrade panel hidden, the weapons tab shown without a click.
    void onStart() override;

    void SetScrollView(int index);
    void AdjustContentSize(int armoryCount);
    void ShowArmoryWeapon();

    void OnClickArmoryWeaponButton();
    void OnClickArmoryGrenadeButton();
    void OnClickArmoryHeadButton();
    void OnClickArmoryBodyButton();
    void OnClickArmoryArmsButton();
    void OnClickArmoryFeetButton();
    void OnClickArmoryGoldButton();

    void ShowArmoryUpgrade(EnumWeapon enumWeapon, int level, int cost);
    void ShowArmoryUpgrade(EnumGrenade enumGrenade, int level, int cost);
    void ShowArmoryPurchase(EnumHead enumHead, bool isSold, int cost);
    void ShowArmoryPurchase(EnumBody enumBody, bool isSold, int cost);
    void ShowArmoryPurchase(EnumArms enumArms, bool isSold, int cost);
    void ShowArmoryPurchase(EnumFeet enumFeet, bool isSold, int cost);

    engine::UIScrollView* CurrentScrollRect() const { return _currentScrollRect.get(); }
    ArmoryUpgradeComponent* UpgradePanel();
    ArmoryPurchaseComponent* PurchasePanel();

private:
    const std::string& ScrollViewPath(int index) const;
    const std::string& TabButtonPath(int index) const;
    template <class Kind, class Card>
    void ShowList(int index);

    engine::Ref<engine::UIScrollView> _currentScrollRect;
};
