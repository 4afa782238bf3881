#pragma once
#include <string>

#include "engine/core/component.h"

// One star line of the stage briefing: what the star asks for and the gold it is worth.
// Scene fields, entity paths below this one: "rewardText", "goldText".
class WorldRewardComponent : public engine::Component {
public:
    static constexpr int NoRequirement = -1;

    std::string rewardText = "RewardText";
    std::string goldText = "GoldText";

    void read(engine::FieldReader& reader) override;

    // The requirement reads " (12/12)" (written twice, after a blank); NoRequirement leaves
    // the line's requirement as laid out. The gold is the plain number.
    void SetWorldReward(int goldValue, int rewardRequirement);
};
