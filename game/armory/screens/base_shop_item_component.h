#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/armory/screens/armory_shop_manager.h"

class ArmoryShopComponent;

// A card of the armory shop: the item's picture, its price (or "MAX", "SOLD"), a lock while
// the item is locked, and the card's button, which opens the item's panel. The card belongs
// to the shop screen above it, and is registered with ArmoryShopManager while enabled.
//
// Scene data names entity paths from the card ("" is the card itself): `armoryShopItemImage`,
// `costText`, `armoryShopItemButton` (a canvas group with the button) and `lockImage`.
class BaseShopItemComponent : public engine::Component, public IArmoryShopItemComponent {
public:
    std::string armoryShopItemImage = "Picture";
    std::string costText = "Cost";
    std::string armoryShopItemButton;
    std::string lockImage = "Lock";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    virtual void OnClickArmoryShopItemButton() = 0;

    int Cost() const { return _cost; }
    bool IsUnlocked() const { return _isUnlocked; }

protected:
    ArmoryShopComponent* Shop();
    // Shows the lock and disables the button for a locked item; the reverse otherwise.
    void DrawLock(bool isUnlocked);
    void DrawCost(const std::string& text);

    engine::Ref<ArmoryShopComponent> armoryShopComponent;
    int _cost = -1;
    bool _isUnlocked = false;
};
