#pragma once
#include "game/app/enum_sound.h"
#include "game/persistence/stage_star_models.h"

// The campaign's progress in the player data: the best star count of every stage (StageStar),
// the furthest unlocked stage (World, Stage), and the music of the stage being played.
//
// A StageStar text that is not a star list throws std::invalid_argument from every operation
// that reads it; World and Stage texts that are not whole numbers do the same.
class WorldStageManager {
public:
    static constexpr int MaxStage = 5;
    static constexpr int MaxWorld = 3;
    static constexpr int MaxStars = 3;

    // The best stars stored for the stage, 0 to 3 (a larger stored count shows as 3). The star
    // list is completed first. A stage outside the campaign has no stars: 0, and a log line.
    static int GetStageStar(int world, int stage);
    // Raises the stored stars of the stage to `star`; stars never go down. Completes the star
    // list first when the stage has no record yet, so a cleared or copied save still records
    // the result. A stage outside the campaign records nothing (logged).
    static void SetStageStar(int world, int stage, int star);

    // Unlocks the stage after the current one when the current stage (from the game state)
    // is the furthest unlocked one; winning an earlier stage again unlocks nothing.
    static void UpdateStageUlock();
    // Stores the stage after (playerWorld, playerStage) as the furthest unlocked: the next
    // stage of the world, or the first stage of the next world after a stage 5. After the last
    // world's stage 5 the values are stored again unchanged.
    static void UnlockStage(int playerWorld, int playerStage);

    // Adds a 0-star record for each campaign stage missing from the stored list (world 1 stages
    // 1 to 5, then worlds 2 and 3) and stores the list when anything was added.
    static void UpdateStageStar();

    // Plays the current stage's music, looped.
    static void PlayWorldMusic();
    // Stages 4 and 5 have the boss music; otherwise the world's music (world 1's for a world
    // outside 2 and 3).
    static EnumSound GetWorldMusic(int world, int stage);

    // True for world 1..3, stage 1..5.
    static bool IsCampaignStage(int world, int stage);

private:
    static StageStarListModel readStageStars();
    static void writeStageStars(const StageStarListModel& list);
};
