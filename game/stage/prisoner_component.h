#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/stage/level_reward_manager.h"

// The stage's prisoner counter: rescued prisoners against the stage's target, "2/5".
class PrisonerComponent : public engine::Component, public IPrisonerComponent {
public:
    // Entity path from this entity to the text ("" is this entity).
    std::string prisonerText = "PrisonerText";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;

    void SetPrisoner(int prisonerCount) override;

    // "<count>/<target>".
    static std::string CounterText(int prisonerCount, int prisonerMaxCount);

private:
    int _prisonerMaxCount = 0;
};
