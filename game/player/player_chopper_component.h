#pragma once
#include <cstdint>

#include "game/player/player_vehicle_component.h"

// The chopper of a vehicle stage. Jump is its only control: pressed, it climbs at ClimbSpeed
// and flies right at `moveSpeed`, nose up; released, it sinks at ClimbSpeed, nose down, still
// flying right. Before its first climb (and after each respawn) it does not move forward.
// Its rotor is heard all the while it is shown.
//
// Scene data: `moveSpeed`; the body is the vehicle's own rigid body, expected weightless
// (gravity scale 0) so that a climb keeps its speed for as long as it is held.
class PlayerChopperComponent : public PlayerVehicleComponent {
public:
    static constexpr float ClimbSpeed = 5.0f;
    static constexpr float NoseDegrees = 10.0f;
    static constexpr float TiltSeconds = 1.0f;
    // The rotor sound is played again before the last one fades out.
    static constexpr float RotorRepeatSeconds = 1.6f;

    float moveSpeed = 5.0f;

    void read(engine::FieldReader& reader) override;
    void onEnable() override;

    void MoveLeftDown() override {}
    void MoveLeftUp() override {}
    void MoveRightDown() override {}
    void MoveRightUp() override {}
    void JumpDown() override;
    void JumpUp() override;

    void StopMovement() override;
    void SetPlayerPosition(engine::Vec2 position) override;

    float MoveX() const { return moveX; }

private:
    void Tilt(float degrees);
    void Level();
    engine::Routine Rotor();

    float moveX = 0.0f;
    std::uint64_t _tilt = 0;  // the running rotation tween, 0 when none
};
