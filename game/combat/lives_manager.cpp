/*
 * Keeps the number of lives and runs what follows when one is lost. Registering the display
 * computes the total from stored data, gear and power-ups. HealthManager calls DeductLife when the
 * last health point goes, and that either refills health and respawns the player or ends the
 * mission. Revive is the way back from there, starting from a freshly computed total.
 */
#include "game/combat/lives_manager.h"

#include "engine/platform/log.h"
#include "game/app/database/armory_database_manager.h"
#include "game/app/sound_manager.h"
#include "game/combat/health_manager.h"
#include "game/stage/game_over_manager.h"
#include "game/combat/respawn_point_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/stage/powerup_manager.h"
#include "game/stage/world_stage_manager.h"

namespace {
struct State {
    engine::Ref<ILivesComponent> livesComponent;
    int lifeValue = 3;
};
State& state() {
    static State s;
    return s;
}

// One overload per slot, because each model has its own enum field; equippedLife gets the right
// one from the element type of its list.
int lifeOf(const ArmoryHeadModel& piece) { return ArmoryDatabaseManager::GetArmoryLife(piece.EnumHead); }
int lifeOf(const ArmoryBodyModel& piece) { return ArmoryDatabaseManager::GetArmoryLife(piece.EnumBody); }
int lifeOf(const ArmoryArmsModel& piece) { return ArmoryDatabaseManager::GetArmoryLife(piece.EnumArms); }
int lifeOf(const ArmoryFeetModel& piece) { return ArmoryDatabaseManager::GetArmoryLife(piece.EnumFeet); }

// The life bonus of the slot's equipped piece; a slot with nothing equipped adds none.
template <class List>
int equippedLife(const List& list) {
    const auto* equipped = ArmoryDatabaseManager::FindEquipped(list);
    return equipped ? lifeOf(*equipped) : 0;
}
}  // namespace

void LivesManager::SetLivesComponent(engine::Ref<ILivesComponent> livesComponent) {
    state().livesComponent = livesComponent;
    ComputeLife();
    SetLife(state().lifeValue);
}

void LivesManager::ComputeLife() {
    const auto head = ArmoryDatabaseManager::GetArmoryHeadList();
    const auto body = ArmoryDatabaseManager::GetArmoryBodyList();
    const auto arms = ArmoryDatabaseManager::GetArmoryArmsList();
    const auto feet = ArmoryDatabaseManager::GetArmoryFeetList();

    // With 3 stored, a helmet worth 1, nothing else equipped and power-ups worth 1, the total is
    // 5.
    int lives = PlayerDataManager::GetInt(EnumPlayerDetails::LivesCount);
    lives += equippedLife(head);
    lives += equippedLife(body);
    lives += equippedLife(arms);
    lives += equippedLife(feet);
    lives += PowerupManager::GetTotalLives();
    state().lifeValue = lives;
    engine::Log::info("Lives: " + std::to_string(lives));
}

void LivesManager::SetLife(int lifeValue) {
    if (ILivesComponent* display = state().livesComponent.get()) display->SetLife(lifeValue);
}

bool LivesManager::HasLife() { return state().lifeValue > 0; }

int LivesManager::GetLife() { return state().lifeValue; }

void LivesManager::DeductLife(const std::string& id) {
    // Guards a stage already lost: the count cannot fall below 0 here, and MissionFail is not
    // called again.
    if (!HasLife()) return;
    --state().lifeValue;
    SoundManager::PlaySfx(EnumSound::SfxBloodSplat);
    if (HasLife()) {
        SetLife(state().lifeValue);
        // Health is refilled before the respawn, since the hit that led here took the last point
        // and the player must not come back with 0.
        HealthManager::ResetHealth();
        RespawnPointManager::RespawnPlayer(id);
    } else {
        RespawnPointManager::DeathPlayer(id);
        GameOverManager::MissionFail();
    }
}

void LivesManager::Revive(const std::string& id) {
    // The count is 0 after a failed mission and DeductLife ignores calls at 0, so it is rebuilt
    // first. Lives gained through AddLife are not part of the new total.
    ComputeLife();
    SetLife(state().lifeValue);
    HealthManager::ResetHealth();
    RespawnPointManager::RespawnPlayer(id);
    WorldStageManager::PlayWorldMusic();
}

void LivesManager::AddLife() {
    ++state().lifeValue;
    SetLife(state().lifeValue);
}

void LivesManager::Reset() { state() = State{}; }
