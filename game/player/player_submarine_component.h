#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/player/player_vehicle_component.h"

namespace engine {
class ParticleEmitter;
}

// The submarine of a vehicle stage. Left and right turn its thrusters (left counter-clockwise,
// right clockwise) at `rotateSpeed` degrees a second; jump holds the thrust, an impulse every
// physics step toward `targetPosition` (a point ahead on a turning part) scaled by
// `moveSpeed`. Released, it drifts; only a stop ends the drift. With both turns held it
// turns the way pressed last; letting go of one turns it the way of the one still held.
//
// Scene data names parts by path below the submarine: `thrusters` (the parts that turn),
// `targetPosition`, `dustParticleSystems` (shown while thrusting).
class PlayerSubmarineComponent : public PlayerVehicleComponent {
public:
    float moveSpeed = 1.0f;
    float rotateSpeed = 90.0f;
    std::vector<std::string> thrusters;
    std::string targetPosition = "Target";
    std::vector<std::string> dustParticleSystems;

    void read(engine::FieldReader& reader) override;
    void onFixedUpdate() override;

    void MoveLeftDown() override;
    void MoveLeftUp() override;
    void MoveRightDown() override;
    void MoveRightUp() override;
    void JumpDown() override;
    void JumpUp() override;

    void StopMovement() override;
    void SetPlayerPosition(engine::Vec2 position) override;

    bool IsRotating() const { return _isRotating; }
    // +1 counter-clockwise (left), -1 clockwise (right).
    float RotateDirection() const { return _rotateDirection; }
    bool IsMoving() const { return _isMoving; }
    // The way the thrust pushes now: from the submarine toward its target point, normalised.
    engine::Vec2 ThrustDirection() const;

private:
    engine::Entity* Part(const std::string& path, const char* field) const;

    bool _isRotating = false;
    float _rotateDirection = 0.0f;
    bool _isMoveLeft = false;
    bool _isMoveRight = false;
    bool _isMoving = false;
};
