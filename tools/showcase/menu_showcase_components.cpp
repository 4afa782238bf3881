/*
 * Backs the menu scenes with a gold display and a set of tabbed panels. The gold text registers
 * with GoldManager while enabled and writes the values it is handed into a named widget. The tabs
 * bind their buttons once at creation, and both clicks and the initial selection go through Show.
 */
#include "tools/showcase/menu_showcase_components.h"

#include "engine/core/entity.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"

void GoldTextComponent::read(engine::FieldReader& reader) { reader.field("goldText", goldText); }

void GoldTextComponent::onEnable() {
    // Registered before the refresh so that this text can take part in it.
    GoldManager::AddGoldComponent(engine::Ref<IGoldComponent>(this));
    GoldManager::UpdatePlayerGold();
}

void GoldTextComponent::onDisable() { GoldManager::RemoveGoldComponent(engine::Ref<IGoldComponent>(this)); }

void GoldTextComponent::UpdatePlayerGold(int value) { SetWidgetText(entity(), goldText, std::to_string(value)); }

void PanelTabsComponent::read(engine::FieldReader& reader) {
    reader.field("tabs", tabs);
    reader.field("panels", panels);
    reader.field("shown", shown);
}

void PanelTabsComponent::onCreate() {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // The index is captured by value, so each button keeps its own panel number.
        BindButtonClick(entity(), tabs[i], [this, i] {
            SoundManager::PlaySfx(EnumSound::SfxClick);
            Show(static_cast<int>(i));
        });
    }
}

void PanelTabsComponent::onStart() { Show(shown); }

void PanelTabsComponent::Show(int index) {
    // An index that matches no panel hides them all.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const bool isShown = static_cast<int>(i) == index;
        ShowWidget(entity(), panels[i], isShown);
        // Panels beyond the last tab are still switched, but have no button to update.
        if (i < tabs.size()) {
            // The shown panel's own tab cannot be clicked again until another is chosen.
            if (auto* button = FindWidget<engine::UIButton>(entity(), tabs[i])) button->interactable = !isShown;
        }
    }
}

void RegisterMenuShowcaseComponents() {
    engine::ComponentRegistry::add<GoldTextComponent>("GoldTextComponent");
    engine::ComponentRegistry::add<PanelTabsComponent>("PanelTabsComponent");
}
