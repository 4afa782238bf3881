#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

// One world's page of the world map: its five stage buttons joined by lines, coloured and
// locked by the player's furthest stage, and the pictures of what reaching the world unlocks.
// Pressing an open stage chooses it and opens the briefing.
//
// Scene fields: "world" (1 to 3); entity paths below this one: "stageButtons", "stageImages"
// (the circles), "lockImages" (five each, stage 1 first), "lineGroups" (group h holds the line
// pieces between stage h+1 and stage h+2), "unlockables" (images); "worldStageBriefingComponent"
// (the briefing, found here or from the scene root); sprites "circleRed", "circleGreen",
// "lineRed", "lineGreen" ("atlas:sprite").
class WorldComponent : public engine::Component {
public:
    static constexpr float LockedUnlockableAlpha = 100.0f / 255.0f;

    int world = 1;
    std::vector<std::string> stageButtons;
    std::vector<std::string> stageImages;
    std::vector<std::string> lockImages;
    std::vector<std::string> lineGroups;
    std::vector<std::string> unlockables;
    std::string worldStageBriefingComponent = "Briefing";
    std::string circleRed;
    std::string circleGreen;
    std::string lineRed;
    std::string lineGreen;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;

    // Ends the tutorial state (its hint goes), plays the click, chooses the stage and shows
    // its briefing.
    void OnClickStageButton(int stage);
    // With W and S the stored World and Stage: a world after W is all locked, a world before
    // it all open; in world W the stages up to S are open, and the line to a stage is green
    // once that stage is open.
    void CheckStages();
    // Dimmed while the world is still locked.
    void CheckUnlockables();

private:
    void ShowStage(int index, bool open);
    void ShowLineGroup(int index, bool green);
};
