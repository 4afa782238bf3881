#pragma once
#include "engine/core/object.h"

// The main menu's tab bar, as MenuManager asks it to switch.
class IMenuComponent {
public:
    virtual ~IMenuComponent() = default;
    virtual void UpdateMenuTab(int index) = 0;
};

// Switches the main menu's tabs from anywhere (the leaderboard and the arena send a player
// who is not logged in to the settings). The menu registers itself when it is created; the
// one registered last is the one told, and once it is destroyed a switch does nothing.
class MenuManager {
public:
    static constexpr int WorldIndex = 0;
    static constexpr int EquipIndex = 1;
    static constexpr int ArmoryIndex = 2;
    static constexpr int SettingsIndex = 3;

    static void SetMenuComponent(engine::Ref<IMenuComponent> menuComponent);
    static void ShowWorld();
    static void ShowEquip();
    static void ShowArmory();
    static void ShowSettings();

    static void ResetForTests();

private:
    static void Show(int index);
    static engine::Ref<IMenuComponent> _menuComponent;
};
