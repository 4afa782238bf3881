/*
 * Runs the opening screen: buttons are bound on creation, and on start the graphics chooser is
 * shown or hidden, the two animations begin and a pending recovery notice pops up. The graphics
 * choice goes to the preferences through PrefsManager, while the tutorial flag comes from the
 * player data and decides which scene the title tap loads. Agreeing to the terms only hides them
 * and stores nothing.
 */
#include "game/menus/title_component.h"

#include "engine/app/application.h"
#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/tween/tween_manager.h"
#include "game/app/button_binding.h"
#include "game/app/constants_manager.h"
#include "game/app/popup_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/transition_manager.h"
#include "game/app/widget_lookup.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/prefs_manager.h"
#include "game/persistence/save_load_data_manager.h"
#include "game/stage/tutorial_pointer.h"

void TitleComponent::read(engine::FieldReader& reader) {
    reader.field("pointerImage", pointerImage);
    reader.field("targetImage", targetImage);
    reader.field("targetPositions", targetPositions);
    reader.field("terms", terms);
    reader.field("graphics", graphics);
    reader.field("titleButton", titleButton);
    reader.field("agreeButton", agreeButton);
    reader.field("disagreeButton", disagreeButton);
    reader.field("lowGraphicsButton", lowGraphicsButton);
    reader.field("highGraphicsButton", highGraphicsButton);
}

// One helper serves five buttons by taking a member function pointer; the Ref is resolved at click
// time, so a click after the component is gone does nothing.
void TitleComponent::Bind(const std::string& path, void (TitleComponent::*handler)()) {
    BindButtonClick(entity(), path, [self = engine::Ref<TitleComponent>(this), handler] {
        if (TitleComponent* title = self.get()) (title->*handler)();
    });
}

void TitleComponent::onCreate() {
    Bind(titleButton, &TitleComponent::OnClickTitleButton);
    Bind(agreeButton, &TitleComponent::OnClickAgreeButton);
    Bind(disagreeButton, &TitleComponent::OnClickDisagreeButton);
    Bind(lowGraphicsButton, &TitleComponent::OnClickLowGraphicsButton);
    Bind(highGraphicsButton, &TitleComponent::OnClickHighGraphicsButton);
}

void TitleComponent::onStart() {
    // The default false makes the chooser appear until ChooseGraphics has stored its flag.
    ShowWidget(entity(), graphics, !PrefsManager::LoadBool(ConstantsManager::HasChoseGraphics, false));
    AnimatePointerImage();
    AnimateTargetImage();
    TellRecoveredSave();
}

void TitleComponent::TellRecoveredSave() {
    if (std::optional<std::string> notice = SaveLoadDataManager::TakeRecoveryNotice()) {
        PopUpManager::ShowPopUpOk(nullptr, *notice, true);
    }
}

void TitleComponent::OnClickTitleButton() {
    if (PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial)) {
        TransitionManager::LoadTutorial();
    } else {
        TransitionManager::LoadMenu();
    }
}

void TitleComponent::OnClickAgreeButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowWidget(entity(), terms, false);
}

void TitleComponent::OnClickDisagreeButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    engine::Log::info("Terms of use declined: quitting");
    // Without a current application the refusal is only logged.
    if (engine::Application* app = engine::Application::current()) app->requestQuit();
}

void TitleComponent::OnClickLowGraphicsButton() {
    ChooseGraphics();
    PrefsManager::SaveBool(ConstantsManager::IsGraphicsHigh, false);
}

void TitleComponent::OnClickHighGraphicsButton() {
    ChooseGraphics();
    PrefsManager::SaveBool(ConstantsManager::IsGraphicsHigh, true);
}

// Shared by both quality buttons. It records only that a choice was made; the caller then stores
// which one.
void TitleComponent::ChooseGraphics() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowWidget(entity(), graphics, false);
    PrefsManager::SaveBool(ConstantsManager::HasChoseGraphics, true);
}

void TitleComponent::AnimatePointerImage() { PulsePointer(FindWidgetEntity(entity(), pointerImage)); }

void TitleComponent::AnimateTargetImage() {
    engine::Entity* target = FindWidgetEntity(entity(), targetImage);
    if (!target) return;
    // The loop below indexes up to 3, so any other count is reported and the target stays still.
    if (targetPositions.size() != 4) {
        engine::Log::error(entity().path() + ": the target needs 4 positions, has " +
                           std::to_string(targetPositions.size()));
        return;
    }
    // All positions are gathered before the sequence is created, so a missing marker leaves the
    // target without a partial route.
    std::vector<engine::Vec2> visits;
    // Ending on 0 closes the circuit; a round is 4 moves of 1.0 second, so 4 seconds.
    for (std::size_t i : {1u, 2u, 3u, 0u}) {
        const engine::Entity* marker = FindWidgetEntity(entity(), targetPositions[i]);
        if (!marker) return;
        // Local coordinates match only because the markers sit beside the target under the same
        // parent.
        visits.push_back(marker->localPosition());
    }
    engine::Sequence& roam = engine::Tweens::sequence(target);
    for (const engine::Vec2& position : visits) {
        roam.append(engine::Tweens::makeMove(target, position, TargetMoveSeconds));
    }
    roam.setLoops(-1);
}
