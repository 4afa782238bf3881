/*
 * Binds the arena button when the component is created and turns a click into a connect request.
 */
#include "game/arena/menu_arena_component.h"

#include "engine/scene/field_reader.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/arena/multiplayer_manager.h"

void MenuArenaComponent::read(engine::FieldReader& reader) { reader.field("arenaButton", arenaButton); }

void MenuArenaComponent::onCreate() {
    // The click handler holds a Ref instead of a raw this, so a click after the component is gone
    // does nothing.
    engine::Ref<MenuArenaComponent> self(this);
    BindButtonClick(entity(), arenaButton, [self] {
        if (MenuArenaComponent* menu = self.get()) menu->OnClickMenuArenaButton();
    });
}

void MenuArenaComponent::OnClickMenuArenaButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    MultiplayerManager::Connect();
}
