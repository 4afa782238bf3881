#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

// The stage briefing: the chosen stage, what each of its three stars asks for and pays, the
// power-up slots, and Start. Start takes the slotted power-ups out of the stock only once the
// stage's load has been accepted, and is ignored while a scene is loading, so a second press
// takes nothing. A stage without a reward row cannot be started (logged).
//
// Scene fields, entity paths below this one: "worldRewardComponents" (three lines holding a
// WorldRewardComponent: the enemy star, the prisoner star, the finishing star), "panel" (shown
// while the briefing is open), "stageText", "startButton", "backButton".
class WorldStageBriefingComponent : public engine::Component {
public:
    std::vector<std::string> worldRewardComponents;
    std::string panel = "Panel";
    std::string stageText = "Panel/Title";
    std::string startButton = "Panel/StartButton";
    std::string backButton = "Panel/BackButton";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    // Chooses the stage (the current world and stage, the gold the menu counts up from, the
    // star conditions, the end of the tutorial state) and shows its star lines.
    void SetWorldStageBriefing(int world, int stage);
    void Show();
    void Hide();
    bool IsShown() const;
    bool CanStart() const { return _canStart; }

    void OnClickStartButton();
    void OnClickBackButton();

private:
    void EnableStart(bool enabled);

    bool _canStart = false;
};
