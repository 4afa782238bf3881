#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/app/asset_ref.h"
#include "game/armory/screens/armory_shop_manager.h"

class ArmoryShopComponent;

// A card of the armory shop: the item's picture, its price (or "MAX", "SOLD"), a lock while
// the item is locked, and the card's button, which opens the item's panel. The card belongs
// to the shop screen above it, and is registered with ArmoryShopManager while enabled.
//
// Scene data names entity paths from the card ("" is the card itself): `armoryShopItemImage`,
// `costText`, `armoryShopItemButton` (a canvas group with the button), `lockImage`, and
// `stateBadge`, the ribbon shown behind "MAX" (`maxBadge`) or "SOLD" (`soldBadge`).
class BaseShopItemComponent : public engine::Component, public IArmoryShopItemComponent {
public:
    std::string armoryShopItemImage = "Picture";
    std::string costText = "CostPlate/Cost";
    std::string armoryShopItemButton;
    std::string lockImage = "Lock";
    std::string stateBadge = "CostPlate/Badge";
    SpriteRef maxBadge{"armory:armory/badge_max"};
    SpriteRef soldBadge{"armory:armory/badge_sold"};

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
    // The price text, with the badge behind it (none for a price).
    void DrawCost(const std::string& text, const SpriteRef* badge);
    void DrawPicture(const SpriteRef& sprite);

    engine::Ref<ArmoryShopComponent> armoryShopComponent;
    int _cost = -1;
    bool _isUnlocked = false;
};
