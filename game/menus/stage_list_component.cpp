/*
 * Builds a grid of stage buttons from the stored progress and starts the stage that is pressed. On
 * start the old rows are queued for destruction and each world gets a new row, with buttons for
 * its unlocked stages. Progress is read when the rows are built, so a later change shows after
 * another ShowStages call. A click carries its own world and stage to OnClickStageButton, which
 * records the choice before the scene load begins.
 */
#include "game/menus/stage_list_component.h"

#include <exception>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/app/button_binding.h"
#include "game/app/game_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/transition_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/stage/gold_manager.h"
#include "game/stage/level_reward_manager.h"
#include "game/stage/stage_choice.h"

namespace {
constexpr const char* kButtonName = "Stage ";

std::string stageLabel(int world, int stage) { return std::to_string(world) + "-" + std::to_string(stage); }
}  // namespace

// Progress compares by world first, then by stage. With (2, 3) as the furthest, (1, 5) and (2, 3)
// are open while (2, 4) and (3, 1) are closed; numbers below 1 are refused.
bool StageListComponent::IsStageUnlocked(int world, int stage, int unlockedWorld, int unlockedStage) {
    if (world < 1 || stage < 1 || stage > StagesPerWorld) return false;
    if (world < unlockedWorld) return true;
    return world == unlockedWorld && stage <= unlockedStage;
}

void StageListComponent::read(engine::FieldReader& reader) {
    reader.field("stageList", stageList);
    reader.field("stageButton", stageButton);
    reader.field("worldLabel", worldLabel);
    reader.field("rowSpacing", rowSpacing);
    reader.field("buttonSpacing", buttonSpacing);
}

void StageListComponent::onStart() { ShowStages(); }

engine::Entity* StageListComponent::list() const {
    // An empty path puts the rows straight under this entity.
    engine::Entity* found = stageList.empty() ? &entity() : entity().find(stageList);
    if (!found) engine::Log::error("Stage list " + entity().path() + ": no entity \"" + stageList + "\"");
    return found;
}

int StageListComponent::ButtonCount() const {
    engine::Entity* rows = list();
    if (!rows) return 0;
    int count = 0;
    for (const auto& row : rows->children()) {
        // Rows replaced by ShowStages can still be listed until their queued destruction happens,
        // so they are left out of the count.
        if (row->destroyQueued()) continue;
        for (const auto& child : row->children()) {
            if (!child->destroyQueued() && child->getComponent<engine::UIButton>()) ++count;
        }
    }
    return count;
}

void StageListComponent::ShowStages() {
    engine::Entity* rows = list();
    if (!rows) return;
    engine::Runtime& runtime = engine::Runtime::current();
    // Every child of the list goes, so the list entity must hold nothing but rows.
    for (const auto& row : rows->children()) runtime.destroy(row.get());

    const int unlockedWorld = PlayerDataManager::GetInt(EnumPlayerDetails::World);
    const int unlockedStage = PlayerDataManager::GetInt(EnumPlayerDetails::Stage);
    engine::Ref<StageListComponent> self(this);
    for (int world = 1; world <= Worlds; ++world) {
        // A row is a label followed by up to five buttons, centred on the list.
        engine::Entity* row = runtime.createEntity("World " + std::to_string(world), rows);
        row->addComponent<engine::UIRect>()->size = {buttonSpacing * (StagesPerWorld + 1), rowSpacing};
        row->setLocalPosition({0.0f, -rowSpacing * static_cast<float>(world - 1)});
        // With five stages and a spacing of 150 the label sits at -375 and the buttons at -225,
        // -75, 75, 225 and 375.
        const float firstSlot = -buttonSpacing * StagesPerWorld * 0.5f;
        engine::Entity* label = runtime.instantiate(worldLabel, row);
        label->setName("Label");
        label->setLocalPosition({firstSlot, 0.0f});
        if (auto* text = label->getComponentInChildren<engine::UIText>(true)) text->setText("World " + std::to_string(world));
        int shown = 0;
        for (int stage = 1; stage <= StagesPerWorld; ++stage) {
            // A locked world keeps its row, with the label alone.
            if (!IsStageUnlocked(world, stage, unlockedWorld, unlockedStage)) continue;
            engine::Entity* button = runtime.instantiate(stageButton, row);
            button->setName(kButtonName + stageLabel(world, stage));
            button->setLocalPosition({firstSlot + buttonSpacing * static_cast<float>(++shown), 0.0f});
            if (auto* text = button->getComponentInChildren<engine::UIText>(true)) text->setText(stageLabel(world, stage));
            BindButtonClick(*button, "", [self, world, stage] {
                if (StageListComponent* menu = self.get()) menu->OnClickStageButton(world, stage);
            });
        }
    }
}

void StageListComponent::OnClickStageButton(int world, int stage) {
    // A press during a running transition must not change the chosen stage.
    if (TransitionManager::IsLoading()) return;
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ChooseStage(world, stage);
    TransitionManager::LoadWorldStage();
}
