/*
 * Keeps one static reference to the registered menu and forwards each named switch to it as a tab
 * index, with the null check in Show alone.
 */
#include "game/menus/menu_manager.h"

engine::Ref<IMenuComponent> MenuManager::_menuComponent;

void MenuManager::SetMenuComponent(engine::Ref<IMenuComponent> menuComponent) { _menuComponent = menuComponent; }

void MenuManager::Show(int index) {
    if (IMenuComponent* menu = _menuComponent.get()) menu->UpdateMenuTab(index);
}

void MenuManager::ShowWorld() { Show(WorldIndex); }
void MenuManager::ShowEquip() { Show(EquipIndex); }
void MenuManager::ShowArmory() { Show(ArmoryIndex); }
void MenuManager::ShowSettings() { Show(SettingsIndex); }

void MenuManager::ResetForTests() { _menuComponent.reset(); }
