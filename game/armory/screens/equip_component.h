#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/armory/screens/armory_slot_tabs.h"
#include "game/armory/screens/equip_manager.h"

namespace engine {
class UIScrollView;
}  // namespace engine

// The equipment screen of the main menu: the pictures of the six equipped items and, in six
// tabs, one card per item kind of a slot, each with its equip button. Whenever it is shown it
// registers with EquipManager, opens the weapons tab and draws the equipped pictures.
//
// Scene data names entity paths from the screen: the six pictures, the six scroll views (whose
// content holds the cards, at least one per kind of the slot) and the six tab buttons.
class EquipComponent : public engine::Component, public IEquipComponent, public ArmorySlotTabs {
public:
    static constexpr int TabCount = SlotCount;

    // Content height of a list without cards.
    static constexpr float ContentBaseHeight = 155.0f;

    std::string weaponImage = "Equipped/Weapon/Picture";
    std::string grenadeImage = "Equipped/Grenade/Picture";
    std::string headImage = "Equipped/Head/Picture";
    std::string bodyImage = "Equipped/Body/Picture";
    std::string armImage = "Equipped/Arms/Picture";
    std::string feetImage = "Equipped/Feet/Picture";
    std::string weaponScrollView = "Lists/Weapons";
    std::string grenadeScrollView = "Lists/Grenades";
    std::string headScrollView = "Lists/Head";
    std::string bodyScrollView = "Lists/Body";
    std::string armsScrollView = "Lists/Arms";
    std::string feetScrollView = "Lists/Feet";
    std::string weaponButton = "Tabs/Weapons";
    std::string grenadeButton = "Tabs/Grenades";
    std::string headButton = "Tabs/Head";
    std::string bodyButton = "Tabs/Body";
    std::string armsButton = "Tabs/Arms";
    std::string feetButton = "Tabs/Feet";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // Sets each slot's picture to its first equipped item (the slot's default item when the
    // stored list has none equipped).
    void UpdateEquip() override;
    void ShowWeapons();
    void SetScrollRect(int index);
    void AdjustContentSize(int armoryCount);

    void OnClickWeaponButton();
    void OnClickGrenadeButton();
    void OnClickHeadButton();
    void OnClickBodyButton();
    void OnClickArmButton();
    void OnClickFeetButton();

    engine::UIScrollView* CurrentScrollRect() const { return _currentScrollRect.get(); }

private:
    const std::string& ScrollViewPath(int index) const;
    template <class Kind, class Card>
    void ShowList(int index);
    template <class Kind>
    void ShowEquipped(const std::string& picture);

    engine::Ref<engine::UIScrollView> _currentScrollRect;
};
