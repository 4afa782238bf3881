/*
 * Paints one world page from the player's stored World and Stage and passes stage presses on to
 * the briefing. Clicks are bound on creation; the colours, locks and dimming are set once on
 * start, so later progress needs CheckStages and CheckUnlockables again. The stage lists run in
 * parallel by index, with index 0 for stage 1, and widgets that cannot be found are passed over.
 */
#include "game/menus/world_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/menus/world_select_hint.h"
#include "game/menus/world_stage_briefing_component.h"
#include "game/persistence/player_data_manager.h"
#include "game/stage/image_sprite.h"

void WorldComponent::read(engine::FieldReader& reader) {
    reader.field("world", world);
    reader.field("stageButtons", stageButtons);
    reader.field("stageImages", stageImages);
    reader.field("lockImages", lockImages);
    reader.field("lineGroups", lineGroups);
    reader.field("unlockables", unlockables);
    reader.field("worldStageBriefingComponent", worldStageBriefingComponent);
    reader.field("circleRed", circleRed);
    reader.field("circleGreen", circleGreen);
    reader.field("lineRed", lineRed);
    reader.field("lineGreen", lineGreen);
}

void WorldComponent::onCreate() {
    engine::Ref<WorldComponent> self(this);
    for (int index = 0; index < static_cast<int>(stageButtons.size()); ++index) {
        // Captured by value, so each handler keeps its own stage number after the loop moves on.
        const int stage = index + 1;
        BindButtonClick(entity(), stageButtons[index], [self, stage] {
            if (WorldComponent* page = self.get()) page->OnClickStageButton(stage);
        });
    }
}

void WorldComponent::onStart() {
    if (PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial)) WorldSelectHint::Show();
    CheckStages();
    CheckUnlockables();
}

void WorldComponent::OnClickStageButton(int stage) {
    if (PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial)) WorldSelectHint::Hide();
    SoundManager::PlaySfx(EnumSound::SfxClick);
    auto* briefing = FindWidget<WorldStageBriefingComponent>(entity(), worldStageBriefingComponent);
    if (!briefing) return;
    // Set before Show, so the briefing opens with this world and stage already given.
    briefing->SetWorldStageBriefing(world, stage);
    briefing->Show();
}

void WorldComponent::CheckStages() {
    const int unlockedWorld = PlayerDataManager::GetInt(EnumPlayerDetails::World);
    const int unlockedStage = PlayerDataManager::GetInt(EnumPlayerDetails::Stage);
    for (int index = 0; index < static_cast<int>(stageButtons.size()); ++index) {
        const bool open = unlockedWorld > world || (unlockedWorld == world && index + 1 <= unlockedStage);
        ShowStage(index, open);
    }
    for (int group = 0; group < static_cast<int>(lineGroups.size()); ++group) {
        // Group h leads to stage h + 2, which is open when h + 1 < S. With S = 3 in this world,
        // groups 0 and 1 are green and group 2 is red, matching stages 1 to 3 open.
        const bool green = unlockedWorld > world || (unlockedWorld == world && group + 1 < unlockedStage);
        ShowLineGroup(group, green);
    }
}

void WorldComponent::ShowStage(int index, bool open) {
    if (auto* button = FindWidget<engine::UIButton>(entity(), stageButtons[index])) button->interactable = open;
    // The image and lock lists may be shorter than the button list; the size checks keep the index
    // inside them.
    if (index < static_cast<int>(stageImages.size())) {
        if (auto* circle = FindWidget<engine::UIImage>(entity(), stageImages[index])) {
            ShowSprite(*circle, open ? circleGreen : circleRed);
        }
    }
    if (index < static_cast<int>(lockImages.size())) ShowWidget(entity(), lockImages[index], !open);
}

void WorldComponent::ShowLineGroup(int index, bool green) {
    engine::Entity* group = FindWidgetEntity(entity(), lineGroups[index]);
    if (!group) return;
    for (const auto& piece : group->children()) {
        if (auto* image = piece->getComponent<engine::UIImage>()) ShowSprite(*image, green ? lineGreen : lineRed);
    }
}

void WorldComponent::CheckUnlockables() {
    // Reaching the world is enough, whatever the stage.
    const bool locked = PlayerDataManager::GetInt(EnumPlayerDetails::World) < world;
    for (const std::string& path : unlockables) {
        if (auto* image = FindWidget<engine::UIImage>(entity(), path)) {
            // Replaces the whole colour, so any tint laid out on the image becomes plain white.
            image->color = {1.0f, 1.0f, 1.0f, locked ? LockedUnlockableAlpha : 1.0f};
        }
    }
}
