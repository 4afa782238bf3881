#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/player/autopilot_boss_fight.h"
#include "game/player/autopilot_brain.h"
#include "game/player/autopilot_vehicle_pilot.h"
#include "game/player/device_controls.h"

class StageMapComponent;

// Plays the stage like a player with a gamepad: at the start of every frame, before the
// physics steps, it looks at the soldier's surroundings (or a vehicle's way ahead), decides
// what to hold, and sends the changes as command texts on the command bus. It never touches the soldier's body. It lets
// go of everything while the soldier is hidden (dying, respawning), while the stage is not
// being played, and when it goes away; a paused game clock freezes it.
class AutopilotComponent : public engine::Component, public engine::IFrameListener {
public:
    void onEnable() override;
    void onDisable() override;
    void onFrameBegin() override;

    const AutopilotBrain& Brain() const { return _brain; }

private:
    void LetGo();
    const StageMapComponent* StageMap();
    int GoalDirection(engine::Vec2 feet);

    AutopilotBrain _brain;
    AutopilotVehiclePilot _vehiclePilot;
    AutopilotBossFight _bossFight;
    DeviceControls _controls;
    engine::Runtime* _runtime = nullptr;
    engine::Ref<StageMapComponent> _stageMap;
    std::uint64_t _nextStageMapSearch = 0;
};
