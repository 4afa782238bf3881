/*
 * Fills the briefing panel for one stage and starts that stage on a press. SetWorldStageBriefing
 * records the choice, looks up its rewards and decides _canStart; Show then uses that flag to
 * place the focus, and the start handler checks it before loading. So the stage has to be set
 * before the panel is shown, and until then Start loads nothing.
 */
#include "game/menus/world_stage_briefing_component.h"

#include <stdexcept>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/app/transition_manager.h"
#include "game/app/widget_lookup.h"
#include "game/menus/menu_focus.h"
#include "game/menus/world_reward_component.h"
#include "game/stage/level_reward_manager.h"
#include "game/stage/powerup_manager.h"
#include "game/stage/stage_choice.h"

void WorldStageBriefingComponent::read(engine::FieldReader& reader) {
    reader.field("worldRewardComponents", worldRewardComponents);
    reader.field("panel", panel);
    reader.field("stageText", stageText);
    reader.field("startButton", startButton);
    reader.field("backButton", backButton);
}

void WorldStageBriefingComponent::onCreate() {
    engine::Ref<WorldStageBriefingComponent> self(this);
    // The handler keeps a Ref and asks it on each press, so a press does nothing once get()
    // answers null.
    BindButtonClick(entity(), startButton, [self] {
        if (WorldStageBriefingComponent* briefing = self.get()) briefing->OnClickStartButton();
    });
    BindButtonClick(entity(), backButton, [self] {
        if (WorldStageBriefingComponent* briefing = self.get()) briefing->OnClickBackButton();
    });
}

void WorldStageBriefingComponent::SetWorldStageBriefing(int world, int stage) {
    ChooseStage(world, stage);
    SetWidgetText(entity(), stageText, "Stage " + std::to_string(world) + "-" + std::to_string(stage));
    LevelRewardModel row;
    try {
        row = LevelRewardManager::GetLevelRewardModel(world, stage);
    } catch (const std::out_of_range&) {
        engine::Log::error("Stage " + std::to_string(world) + "-" + std::to_string(stage) +
                           " has no reward row: it cannot be started");
        EnableStart(false);
        return;
    }
    const int requirements[] = {row.EnemyCount, row.PrisonerCount, WorldRewardComponent::NoRequirement};
    // Stops at the shorter of the scene's list and the three requirements: with two paths the
    // finishing line is left out, and a fourth path is never read.
    for (std::size_t line = 0; line < worldRewardComponents.size() && line < 3; ++line) {
        if (auto* reward = FindWidget<WorldRewardComponent>(entity(), worldRewardComponents[line])) {
            reward->SetWorldReward(row.GoldPerStar, requirements[line]);
        }
    }
    EnableStart(true);
}

void WorldStageBriefingComponent::EnableStart(bool enabled) {
    _canStart = enabled;
    // The flag is set even when the button is not found, and the start handler relies on the flag,
    // not on the button's state.
    if (auto* button = FindWidget<engine::UIButton>(entity(), startButton)) button->interactable = enabled;
}

void WorldStageBriefingComponent::Show() {
    ShowWidget(entity(), panel, true);
    FocusIfNavigating(entity(), _canStart ? startButton : backButton);
}

void WorldStageBriefingComponent::Hide() { ShowWidget(entity(), panel, false); }

bool WorldStageBriefingComponent::IsShown() const {
    // An empty path means the component's own entity is the panel; a path that finds nothing
    // counts as not shown.
    const engine::Entity* shown = panel.empty() ? &entity() : entity().find(panel);
    return shown && shown->activeInHierarchy();
}

void WorldStageBriefingComponent::OnClickStartButton() {
    // Comes before the sound, so a press during a load is silent as well as ignored.
    if (TransitionManager::IsLoading()) return;
    SoundManager::PlaySfx(EnumSound::SfxClick);
    if (!_canStart) return;
    if (!TransitionManager::LoadWorldStage()) return;
    PowerupManager::ConsumeEquippedPowerups();
}

void WorldStageBriefingComponent::OnClickBackButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    Hide();
}
