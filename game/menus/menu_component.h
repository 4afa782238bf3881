#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "game/menus/menu_manager.h"
#include "game/stage/gold_manager.h"
#include "game/stage/powerup_manager.h"

// The main menu: the tab bar over the world map, the player's gold and power-up stock, and
// the version. The world tab has no panel of its own (the map is the menu's base layer); the
// other tabs show their panel over it.
//
// The gold counter jumps to a new balance, or counts up to it when the game state asks for
// it (IsUpdateGoldWithAnimation): from OldGold, or from the shown number when OldGold is 0 or
// less, in whole numbers over GoldCountTime, with the coin sound; the request is then cleared.
//
// Scene fields, entity paths below this one: "goldText", "plusHealthText", "plusDamageText",
// "versionText" (texts); "equip", "armoryShop", "settings" (tab panels); "worldButton",
// "equipButton", "armoryShopButton", "settingsButton" (tab buttons).
class MenuComponent : public engine::Component, public IMenuComponent, public IGoldComponent, public IPowerupComponent {
public:
    static constexpr float GoldCountTime = 0.5f;

    std::string goldText = "TopBar/Gold/Text";
    std::string plusHealthText = "TopBar/PlusHealth/Text";
    std::string plusDamageText = "TopBar/PlusDamage/Text";
    std::string versionText = "TopBar/Version";
    std::string equip = "Equip";
    std::string armoryShop = "Armory";
    std::string settings = "Settings";
    std::string worldButton = "TabBar/WorldButton";
    std::string equipButton = "TabBar/EquipButton";
    std::string armoryShopButton = "TabBar/ArmoryButton";
    std::string settingsButton = "TabBar/SettingsButton";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    void OnClickWorldButton();
    void OnClickEquipButton();
    void OnClickArmoryShopButton();
    void OnClickSettingsButton();

    // Hides the three panels and enables the four tab buttons, then shows the chosen tab:
    // its button disabled, its panel shown. An index outside 0 to 3 leaves it at that.
    void UpdateMenuTab(int index) override;
    void UpdatePlayerGold(int value) override;
    void UpdatePlusHealth(int value) override;
    void UpdatePlusDamage(int value) override;
    // The menu shows no life stock.
    void UpdatePlusLife(int value) override;

private:
    void ShowGold(int value);
    int ShownGold() const;

    std::uint64_t _goldTween = 0;
    bool _hintHidden = false;  // the map's tutorial hint, hidden while another tab is in front
};
