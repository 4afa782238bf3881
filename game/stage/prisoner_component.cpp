/*
 * Shows the stage's rescue count as a fraction in a text widget. Creation hands the component to
 * LevelRewardManager, and start fixes the target and writes the zero count.
 */
#include "game/stage/prisoner_component.h"

#include "engine/scene/field_reader.h"
#include "engine/ui/ui_text.h"
#include "game/persistence/player_data_manager.h"
#include "game/app/widget_lookup.h"

namespace {
// While the tutorial is pending its single prisoner is the target.
constexpr int TutorialPrisonerCount = 1;
}  // namespace

void PrisonerComponent::read(engine::FieldReader& reader) { reader.field("prisonerText", prisonerText); }

void PrisonerComponent::onCreate() { LevelRewardManager::SetPrisonerComponent(this); }

void PrisonerComponent::onStart() {
    // The target is read once, here, so a count shown before the start would stand against 0.
    _prisonerMaxCount = PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial)
                            ? TutorialPrisonerCount
                            : LevelRewardManager::GetPrisonerMaxCount();
    SetPrisoner(0);
}

void PrisonerComponent::SetPrisoner(int prisonerCount) {
    // Without the text widget the count is dropped silently.
    if (engine::UIText* text = FindWidgetText(entity(), prisonerText)) {
        text->setText(CounterText(prisonerCount, _prisonerMaxCount));
    }
}

std::string PrisonerComponent::CounterText(int prisonerCount, int prisonerMaxCount) {
    return std::to_string(prisonerCount) + "/" + std::to_string(prisonerMaxCount);
}
