#pragma once
#include <string>

#include "engine/core/object.h"

// The stage's lives display.
class ILivesComponent {
public:
    virtual ~ILivesComponent() = default;
    virtual void SetLife(int lifeValue) = 0;
};

// The lives of the stage: the stored base count, plus the life bonus of each equipped gear
// piece, plus the lives power-up. Losing the last life fails the mission.
//
// The display slot is weak: with no live display the count still changes, nothing is shown.
class LivesManager {
public:
    // The display registers when the stage starts: the count is computed and shown.
    static void SetLivesComponent(engine::Ref<ILivesComponent> livesComponent);
    // Stored LivesCount + gear life bonuses + lives power-up; logged.
    static void ComputeLife();
    // Shows the value; the count is not changed.
    static void SetLife(int lifeValue);
    static bool HasLife();
    static int GetLife();
    // One life less for the player with that id: respawn while lives remain, otherwise the
    // player is hidden and the mission fails. Nothing at 0 lives.
    static void DeductLife(const std::string& id);
    // The revival from the game-over screen: full lives and health, respawn, stage music.
    static void Revive(const std::string& id);
    static void AddLife();

    // Back to the state of a fresh run: 3 lives, no display.
    static void Reset();
};
