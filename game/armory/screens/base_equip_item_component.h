#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/app/asset_ref.h"
#include "game/armory/screens/equip_manager.h"

// A card of the equipment screen: the item's picture, a lock while it is locked, and an
// equip button that reads "Equipped" for the slot's equipped item and "Equip" for the others.
// Registered with EquipManager while enabled.
//
// Scene data names entity paths from the card ("" is the card itself): `equipItemImage`,
// `equipText`, `equipItemButton` (a canvas group with the button) and `lockImage`.
class BaseEquipItemComponent : public engine::Component, public IEquipComponent {
public:
    static constexpr const char* EquippedText = "Equipped";
    static constexpr const char* EquipText = "Equip";

    std::string equipItemImage = "Picture";
    std::string equipText = "EquipButton/Label";
    std::string equipItemButton = "EquipButton";
    std::string lockImage = "Lock";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void UpdateEquip() override = 0;
    // Equips this card's item: false, with nothing stored, for an item that may not be equipped.
    virtual bool UpdateEquipItem() = 0;
    void OnClickEquipButton();

    bool IsUnlocked() const { return _isUnlocked; }

protected:
    void DrawText(bool isEquipped);
    void DrawPicture(const SpriteRef& sprite);
    void DrawButton(bool showLock, bool enabled);

    bool _isUnlocked = false;
};
