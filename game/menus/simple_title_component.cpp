/*
 * Binds the play button when the component is created and loads the menu on a click; the click
 * handler holds a Ref and does nothing once the component is gone.
 */
#include "game/menus/simple_title_component.h"

#include "engine/scene/field_reader.h"
#include "game/app/button_binding.h"
#include "game/app/transition_manager.h"

void SimpleTitleComponent::read(engine::FieldReader& reader) { reader.field("playButton", playButton); }

void SimpleTitleComponent::onCreate() {
    engine::Ref<SimpleTitleComponent> self(this);
    BindButtonClick(entity(), playButton, [self] {
        if (SimpleTitleComponent* title = self.get()) title->OnClickPlayButton();
    });
}

void SimpleTitleComponent::OnClickPlayButton() { TransitionManager::LoadMenu(); }
