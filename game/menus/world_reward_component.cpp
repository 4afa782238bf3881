/*
 * Writes one reward line's texts, turning the numbers it is given into strings for two widgets.
 */
#include "game/menus/world_reward_component.h"

#include "engine/scene/field_reader.h"
#include "game/app/widget_lookup.h"

void WorldRewardComponent::read(engine::FieldReader& reader) {
    reader.field("rewardText", rewardText);
    reader.field("goldText", goldText);
}

void WorldRewardComponent::SetWorldReward(int goldValue, int rewardRequirement) {
    // Only the requirement is optional; the gold text is written on each call.
    if (rewardRequirement != NoRequirement) {
        const std::string requirement = std::to_string(rewardRequirement);
        SetWidgetText(entity(), rewardText, " (" + requirement + "/" + requirement + ")");
    }
    SetWidgetText(entity(), goldText, std::to_string(goldValue));
}
