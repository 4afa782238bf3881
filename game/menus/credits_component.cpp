/*
 * Wires the close button to a handler that plays the click and deactivates the window's entity,
 * and offers that button the focus on each enabling.
 */
#include "game/menus/credits_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/menus/menu_focus.h"

void CreditsComponent::read(engine::FieldReader& reader) { reader.field("closeButton", closeButton); }

void CreditsComponent::onCreate() {
    // Resolved at click time, so a click outliving the component does nothing.
    engine::Ref<CreditsComponent> self(this);
    BindButtonClick(entity(), closeButton, [self] {
        if (CreditsComponent* credits = self.get()) credits->OnClickCloseButton();
    });
}

void CreditsComponent::onEnable() { FocusIfNavigating(entity(), closeButton); }

void CreditsComponent::OnClickCloseButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    entity().setActive(false);
}
