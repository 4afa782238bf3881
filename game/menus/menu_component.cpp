/*
 * Ties the tab bar and the stock counters to the managers that drive them. onCreate registers the
 * menu for tab switches and binds the buttons, and onEnable and onDisable add and remove it as a
 * gold and power-up listener. Tab changes, whether from a click or through MenuManager, end in
 * UpdateMenuTab. Gold changes end in UpdatePlayerGold, which writes the label directly or through
 * a tween; the label's text also serves as the record of the number last shown.
 */
#include "game/menus/menu_component.h"

#include <charconv>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/application_info.h"
#include "engine/scene/field_reader.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game/app/button_binding.h"
#include "game/app/game_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/menus/world_select_hint.h"
#include "game/persistence/player_data_manager.h"

void MenuComponent::read(engine::FieldReader& reader) {
    reader.field("goldText", goldText);
    reader.field("plusHealthText", plusHealthText);
    reader.field("plusDamageText", plusDamageText);
    reader.field("versionText", versionText);
    reader.field("equip", equip);
    reader.field("armoryShop", armoryShop);
    reader.field("settings", settings);
    reader.field("worldButton", worldButton);
    reader.field("equipButton", equipButton);
    reader.field("armoryShopButton", armoryShopButton);
    reader.field("settingsButton", settingsButton);
}

void MenuComponent::onCreate() {
    // This registration is not undone in onDisable, so a disabled menu can still be told to switch
    // tabs.
    MenuManager::SetMenuComponent(engine::Ref<IMenuComponent>(this));
    engine::Ref<MenuComponent> self(this);
    auto bind = [&](const std::string& path, void (MenuComponent::*handler)()) {
        BindButtonClick(entity(), path, [self, handler] {
            if (MenuComponent* menu = self.get()) (menu->*handler)();
        });
    };
    bind(worldButton, &MenuComponent::OnClickWorldButton);
    bind(equipButton, &MenuComponent::OnClickEquipButton);
    bind(armoryShopButton, &MenuComponent::OnClickArmoryShopButton);
    bind(settingsButton, &MenuComponent::OnClickSettingsButton);
}

void MenuComponent::onEnable() {
    // Paired with onDisable, which has to name the same two interfaces, or the menu would stay
    // listed while disabled.
    GoldManager::AddGoldComponent(engine::Ref<IGoldComponent>(this));
    PowerupManager::AddPowerupComponent(engine::Ref<IPowerupComponent>(this));
}

void MenuComponent::onDisable() {
    GoldManager::RemoveGoldComponent(engine::Ref<IGoldComponent>(this));
    PowerupManager::RemovePowerupComponent(engine::Ref<IPowerupComponent>(this));
}

void MenuComponent::onStart() {
    SoundManager::PlayBgm(EnumSound::BgmBoss, true);
    // Goes through MenuManager and comes back to UpdateMenuTab, which puts panels and buttons in a
    // known state whatever the scene had active.
    MenuManager::ShowWorld();
    SetWidgetText(entity(), versionText, "v" + engine::ApplicationInfo::version());
    GoldManager::UpdatePlayerGold();
    PowerupManager::UpdatePowerup();
}

void MenuComponent::OnClickWorldButton() {
    // The click handlers call UpdateMenuTab directly, so they act on this menu even when another
    // one is registered with MenuManager.
    UpdateMenuTab(MenuManager::WorldIndex);
    SoundManager::PlaySfx(EnumSound::SfxClick);
}

void MenuComponent::OnClickEquipButton() {
    UpdateMenuTab(MenuManager::EquipIndex);
    SoundManager::PlaySfx(EnumSound::SfxClick);
}

void MenuComponent::OnClickArmoryShopButton() {
    UpdateMenuTab(MenuManager::ArmoryIndex);
    SoundManager::PlaySfx(EnumSound::SfxClick);
}

void MenuComponent::OnClickSettingsButton() {
    UpdateMenuTab(MenuManager::SettingsIndex);
    SoundManager::PlaySfx(EnumSound::SfxClick);
}

void MenuComponent::UpdateMenuTab(int index) {
    // Both arrays are ordered by MenuManager's index constants, with a null panel for the world
    // tab. A further tab needs an entry in each, and the loop bound of 4 and the range check
    // against 3 raised with them.
    const std::string* panels[] = {nullptr, &equip, &armoryShop, &settings};
    const std::string* buttons[] = {&worldButton, &equipButton, &armoryShopButton, &settingsButton};
    for (const std::string* panel : panels) {
        if (panel) ShowWidget(entity(), *panel, false);
    }
    for (int tab = 0; tab < 4; ++tab) {
        // The chosen tab's button is the one switched off, so the tab in front cannot be clicked
        // again.
        if (auto* button = FindWidget<engine::UIButton>(entity(), *buttons[tab])) button->interactable = tab != index;
    }
    // The tutorial's hint points at the map: it stands only while the map is in front.
    if (PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial)) {
        // _hintHidden limits the calls to real changes: world to equip hides the hint, equip to
        // settings does nothing, and going back to world shows it. The flag starts false, so the
        // first switch to the world tab calls neither. An index outside the range counts as
        // leaving the map.
        if (index != 0 && !_hintHidden) {
            WorldSelectHint::Hide();
            _hintHidden = true;
        } else if (index == 0 && _hintHidden) {
            WorldSelectHint::Show();
            _hintHidden = false;
        }
    }
    if (index < 0 || index > 3) return;
    if (panels[index]) ShowWidget(entity(), *panels[index], true);
}

void MenuComponent::UpdatePlayerGold(int value) {
    engine::TweenManager& tweens = engine::Runtime::current().tweens();
    // Stops a count still running; its next step would overwrite the number written below.
    tweens.kill(_goldTween);
    _goldTween = 0;
    if (!GameManager::GetIsUpdateGoldWithAnimation()) {
        ShowGold(value);
        return;
    }
    // With OldGold 100 the count starts at 100 whatever the label says; with OldGold 0 and a label
    // reading 40 it starts at 40.
    const int from = GameManager::GetOldGold() > 0 ? GameManager::GetOldGold() : ShownGold();
    SoundManager::PlaySfx(EnumSound::SfxGainCoin);
    ShowGold(from);
    engine::Ref<MenuComponent> self(this);
    // Taken in double, so the difference of two far apart balances cannot overflow an int. From
    // 100 to 250 the span is 150, and at t = 0.5 the label reads 100 + 75 = 175. A lower balance
    // gives a negative span and counts down.
    const double span = static_cast<double>(value) - static_cast<double>(from);
    _goldTween = engine::Tweens::value(&entity(), 0.0f, 1.0f, GoldCountTime,
                                       [self, from, span](float t) {
                                           if (MenuComponent* menu = self.get()) {
                                               menu->ShowGold(static_cast<int>(from + std::llround(span * t)));
                                           }
                                       })
                     .setEase(engine::Ease::Linear)
                     .onComplete([self, value] {
                         // Writes the balance itself at the end, so the final number does not
                         // depend on the rounding of the last step.
                         if (MenuComponent* menu = self.get()) menu->ShowGold(value);
                     })
                     .id();
    // Cleared once the count is set up, so the next update jumps unless the animation is asked for
    // again.
    GameManager::SetIsUpdateGoldWithAnimation(false);
}

void MenuComponent::UpdatePlusHealth(int value) { SetWidgetText(entity(), plusHealthText, std::to_string(value)); }

void MenuComponent::UpdatePlusDamage(int value) { SetWidgetText(entity(), plusDamageText, std::to_string(value)); }

void MenuComponent::UpdatePlusLife(int) {}

void MenuComponent::ShowGold(int value) { SetWidgetText(entity(), goldText, std::to_string(value)); }

int MenuComponent::ShownGold() const {
    const engine::UIText* text = FindWidgetText(entity(), goldText);
    if (!text) return 0;
    int shown = 0;
    const char* first = text->text.data();
    const auto [end, error] = std::from_chars(first, first + text->text.size(), shown);
    // The whole label must be a number that fits an int. An empty text, a placeholder or "1,200",
    // where parsing stops at the comma, gives 0.
    return error == std::errc() && end == first + text->text.size() ? shown : 0;
}
