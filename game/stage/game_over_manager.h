#pragma once
#include <functional>
#include <string>

#include "engine/core/object.h"

// The stage's end screen as the game-over rules drive it.
class IGameOverComponent {
public:
    virtual ~IGameOverComponent() = default;
    virtual void MissionFail() = 0;
    virtual void MissionSuccess() = 0;
};

// Turns the goal, a boss's death or the loss of the last life into the single end of the
// stage: the game state becomes GameOver, the end screen takes over and the win or loss
// music plays once. Only the first end counts; a revival (back to Playing) allows another.
//
// The end screen is held weakly: with none registered the stage still ends, nothing is shown.
class GameOverManager {
public:
    // Registering a screen starts a new stage: its results are not stored yet.
    static void SetGameOverComponent(engine::Ref<IGameOverComponent> gameOverComponent);

    // The goal or a boss: records "mission_Success" with "World" and "Stage" (outside the
    // tutorial), ends the stage, shows the success screen and plays BgmWin.
    static void MissionSuccess();
    // The last life lost: ends the stage, shows the failure screen and plays BgmLose.
    static void MissionFail();

    // True once the success screen has stored the stage's stars, unlocks, gold and kill and
    // rescue totals; false again when the next stage's screen registers. A lost stage stores
    // nothing and never sets it.
    static bool IsResultsStored();
    static void SetResultsStored(bool stored);

    // How a revival brings the player back (a life and a respawn); registered by the lives
    // rules. With none registered a revival only resumes play.
    static void SetReviveStep(std::function<void(const std::string& id)> step);
    static void RevivePlayer(const std::string& id);

    static void Reset();
};
