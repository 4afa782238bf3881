/*
 * Turns clicks and outside calls into the IsOpen flag plus a scale tween on one entity group. Open
 * checks the login first; only past that check does it set the flag, start the growth to full size
 * and call StartLeaderboard on the board component. Close clears the flag and shrinks the group to
 * 0, so callers reading IsOpen see the new state at once while the picture follows over ScaleTime.
 */
#include "game/menus/leaderboard_menu_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/scene/field_reader.h"
#include "engine/tween/tween_manager.h"
#include "game/app/button_binding.h"
#include "game/app/popup_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/menus/leaderboard_component.h"
#include "game/menus/menu_manager.h"
#include "game/online/login_manager.h"

void LeaderboardMenuComponent::read(engine::FieldReader& reader) {
    reader.field("leaderboardGroup", leaderboardGroup);
    reader.field("leaderboardComponent", leaderboardComponent);
    reader.field("closeButton", closeButton);
}

void LeaderboardMenuComponent::onCreate() {
    if (closeButton.empty()) return;
    // The click handler holds a Ref and not `this`, so a click arriving after the component is
    // destroyed finds null and does nothing.
    engine::Ref<LeaderboardMenuComponent> self(this);
    BindButtonClick(entity(), closeButton, [self] {
        if (LeaderboardMenuComponent* menu = self.get()) {
            SoundManager::PlaySfx(EnumSound::SfxClick);
            menu->Close();
        }
    });
}

void LeaderboardMenuComponent::Open() {
    if (!LoginManager::IsLoggedIn()) {
        // The panel stays closed whichever way the player answers.
        PopUpManager::ShowPopUpYesNo([] { MenuManager::ShowSettings(); }, [] { MenuManager::ShowWorld(); }, LoginQuestion);
        return;
    }
    IsOpen = true;
    ScaleGroup(1.0f, true);
    if (auto* board = FindWidget<LeaderboardComponent>(entity(), leaderboardComponent)) board->StartLeaderboard();
}

void LeaderboardMenuComponent::Close() {
    IsOpen = false;
    ScaleGroup(0.0f, false);
}

void LeaderboardMenuComponent::ScaleGroup(float to, bool opening) {
    engine::Entity* group = FindWidgetEntity(entity(), leaderboardGroup);
    if (!group) return;
    // A close within 0.2 seconds of an open would otherwise leave two tweens writing the same
    // scale.
    engine::Runtime::current().tweens().killAllOf(group);
    engine::Tweens::scale(group, {to, to}, ScaleTime).setEase(opening ? engine::Ease::OutBack : engine::Ease::InBack);
}
