#include "game/player/autopilot_component.h"

#include "engine/core/entity.h"
#include "engine/time/time.h"
#include "game/app/constants_manager.h"
#include "game/app/enum_game_state.h"
#include "game/app/game_manager.h"
#include "game/player/autopilot_view.h"
#include "game/player/player_arms.h"
#include "game/player/player_component.h"
#include "game/player/player_manager.h"
#include "game/stage/tiled_stage_map.h"

void AutopilotComponent::onEnable() {
    _runtime = &engine::Runtime::current();
    _runtime->addFrameListener(this);
}

void AutopilotComponent::onDisable() {
    if (_runtime) _runtime->removeFrameListener(this);
    _runtime = nullptr;
    LetGo();
}

void AutopilotComponent::LetGo() {
    _controls.ReleaseAll();
    _brain.Reset();
    _vehiclePilot.Reset();
    _bossFight.Reset();
}

const StageMapComponent* AutopilotComponent::StageMap() {
    // The stage may be placed after the autopilot came in: look again now and then.
    if (!_stageMap && engine::Time::frameCount() >= _nextStageMapSearch) {
        _nextStageMapSearch = engine::Time::frameCount() + 30;
        for (const auto& root : engine::Runtime::current().roots()) {
            if (auto* map = root->getComponentInChildren<StageMapComponent>()) {
                _stageMap = map;
                break;
            }
        }
    }
    return _stageMap.get();
}

int AutopilotComponent::GoalDirection(engine::Vec2 feet) {
    const StageMapComponent* map = StageMap();
    // Without a goal (a boss stage) the way on is to the right.
    if (!map || !map->hasGoal) return 1;
    return map->goalPosition.x >= feet.x - 0.25f ? 1 : -1;
}

void AutopilotComponent::onFrameBegin() {
    if (engine::Time::timeScale() <= 0.0f) return;  // paused: nothing moves, nothing changes
    if (GameManager::GetEnumGameState() != EnumGameState::Playing ||
        !PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId)) {
        LetGo();
        return;
    }
    engine::Entity* soldier = PlayerManager::GetPlayerTransform(ConstantsManager::LocalPlayerId);
    if (!soldier || !soldier->activeInHierarchy()) {
        LetGo();
        return;
    }
    // A vehicle stage is flown or steered by the vehicle pilot.
    if (DeviceControls::Held held; _vehiclePilot.Decide(*soldier, _runtime->physics(), held)) {
        _controls.Apply(held);
        return;
    }
    const PlayerComponent* player = soldier->getComponent<PlayerComponent>();
    // The soldier dropped what was held (a respawn stops all movement): press again.
    const DeviceControls::Held& sent = _controls.LastHeld();
    if (player && (sent.moveLeft != player->IsMoveLeft() || sent.moveRight != player->IsMoveRight() ||
                   sent.jump != player->IsMoveUp())) {
        _controls = DeviceControls{};
    }

    const engine::Vec2 feet = soldier->position();
    const int direction = GoalDirection(feet);
    const int facing = soldier->localScale().x < 0.0f ? -1 : 1;
    const StageMapComponent* map = StageMap();
    // On a stage without a goal, a boss in sight that the soldier's own fight does not take on
    // (a kinematic or standing one) is fought by the boss fight.
    if (map && !map->hasGoal) {
        const BossFightView fight =
            AutopilotBossFight::Read(_runtime->physics(), feet, facing, player && player->IsGrounded());
        if (_bossFight.Engaged(fight, engine::Time::time())) {
            _controls.Apply(_bossFight.Decide(fight, engine::Time::time()));
            return;
        }
    }
    AutopilotView view = AutopilotSenses::Read(_runtime->physics(), feet, direction,
                                               player && player->IsGrounded(), !map || map->hasGoal);
    view.facing = facing;
    view.laddered = player && player->IsLaddered();
    if (const IPlayerWeapon* weapon = player ? player->MountedWeapon() : nullptr) view.weaponReach = weapon->Reach();
    _controls.Apply(_brain.Decide(view, engine::Time::time()));
}
