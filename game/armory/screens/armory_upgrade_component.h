#pragma once
#include <string>
#include <vector>

#include "game/armory/screens/armory_buy_panel.h"
#include "game/armory/screens/level_stars.h"
#include "game/persistence/armory_models.h"

// The upgrade panel: a weapon or grenade with its stars, damage and ammunition at its level,
// and a buy button that raises the level by one for the price of the next upgrade.
//
// The buy button is drawn from the state when the panel was set up, but a press checks again
// (the item unlocked, its level below 5, the catalogue's price not negative and affordable)
// and charges the price it reads then; when a check fails nothing is charged and the panel and
// cards are redrawn. The level and the gold are stored in one write.
//
// Scene data names entity paths from the panel: `starImages` (5), `armoryUpgradeImage`,
// `damageText`, `ammoText` and `ammoUnliImage`, and those of ArmoryBuyPanel.
class ArmoryUpgradeComponent : public ArmoryBuyPanel, public LevelStars {
public:
    std::string armoryUpgradeImage = "Picture";
    std::string damageText = "Damage";
    std::string ammoText = "Ammo";
    std::string ammoUnliImage = "AmmoUnlimited";

    void read(engine::FieldReader& reader) override;

    void SetArmoryUpgradeComponent(EnumWeapon enumWeapon, int level, int cost);
    void SetArmoryUpgradeComponent(EnumGrenade enumGrenade, int level, int cost);
    void SetMax();
    void ClearStars();
    void OnClickBuyButton() override;
    // Raises the remembered item by one level and spends its price; false when a check at the
    // press refused it (nothing was charged).
    bool UpdateArmory();

    bool IsWeapon() const { return _isWeapon; }
    int Level() const { return _level; }
    int Cost() const { return _cost; }

private:
    // A locked item's panel (drawn after a refused press) cannot be bought either.
    template <class Kind>
    void SetUp(Kind kind, int level, int cost, bool isUnlocked = true);
    template <class Kind>
    bool Upgrade(Kind kind);
    void EnableBuyButton(bool enabled);

    bool _isWeapon = true;
    EnumWeapon _enumWeapon{};
    EnumGrenade _enumGrenade{};
    int _level = 0;
    int _cost = -1;
};
