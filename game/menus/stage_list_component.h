#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/app/game_manager.h"

// The menu's stage choice until the world map comes: one row per world with a button for
// each unlocked stage ("1-1", "1-2", ...). Choosing one sets the current world and stage and
// loads the game scene.
// Scene fields: "stageList", the path of the entity the rows go under; "stageButton", the
// template of one button (a UIButton with a UIText below it); "worldLabel", the template of
// a row's label (a UIText); "rowSpacing" and "buttonSpacing", canvas units between rows and
// between buttons.
class StageListComponent : public engine::Component {
public:
    std::string stageList = "Stages";
    std::string stageButton = "UI/StageButton";
    std::string worldLabel = "UI/WorldLabel";
    float rowSpacing = 150.0f;
    float buttonSpacing = 150.0f;

    static constexpr int Worlds = GameManager::WorldCount;
    static constexpr int StagesPerWorld = GameManager::StagesPerWorld;

    // True when (world, stage) is open to a player whose furthest unlocked stage is
    // (unlockedWorld, unlockedStage): every stage of an earlier world, and the stages up to
    // it in its own world.
    static bool IsStageUnlocked(int world, int stage, int unlockedWorld, int unlockedStage);

    void read(engine::FieldReader& reader) override;
    void onStart() override;

    // Rebuilds the rows from the player's progress.
    void ShowStages();
    // Ends the tutorial state, plays the click, sets the current world and stage, takes the
    // stage's star conditions and loads the game scene.
    void OnClickStageButton(int world, int stage);

    int ButtonCount() const;

private:
    engine::Entity* list() const;
};
