/*
 * Steers the submarine from held-button flags: the press and release commands only change flags,
 * and the physics step turns the thrusters and pushes the body while those flags are set. Parts
 * are looked up by path on each use, so a path that leads nowhere logs an error every time it is
 * needed.
 */
#include "game/player/player_submarine_component.h"

#include "engine/core/entity.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/log.h"
#include "engine/render/particle_emitter.h"
#include "engine/time/time.h"

void PlayerSubmarineComponent::read(engine::FieldReader& reader) {
    PlayerVehicleComponent::read(reader);
    reader.field("moveSpeed", moveSpeed);
    reader.field("rotateSpeed", rotateSpeed);
    reader.field("thrusters", thrusters);
    reader.field("targetPosition", targetPosition);
    reader.field("dustParticleSystems", dustParticleSystems);
}

engine::Entity* PlayerSubmarineComponent::Part(const std::string& path, const char* field) const {
    // An empty path means the submarine itself.
    engine::Entity* part = path.empty() ? &entity() : entity().find(path);
    if (!part) engine::Log::error("Submarine " + entity().path() + ": no entity \"" + path + "\" for " + field);
    return part;
}

void PlayerSubmarineComponent::MoveLeftDown() {
    _isRotating = true;
    _isMoveLeft = true;
    _rotateDirection = 1.0f;
}

void PlayerSubmarineComponent::MoveRightDown() {
    _isRotating = true;
    _isMoveRight = true;
    _rotateDirection = -1.0f;
}

void PlayerSubmarineComponent::MoveLeftUp() {
    _isMoveLeft = false;
    // Rotation goes on only if the other side is still held. With both held and left pressed last,
    // the direction is 1; releasing left leaves _isRotating true and switches it to -1.
    _isRotating = _isMoveRight;
    if (_isMoveRight) _rotateDirection = -1.0f;
}

void PlayerSubmarineComponent::MoveRightUp() {
    _isMoveRight = false;
    _isRotating = _isMoveLeft;
    if (_isMoveLeft) _rotateDirection = 1.0f;
}

void PlayerSubmarineComponent::JumpDown() { _isMoving = true; }
void PlayerSubmarineComponent::JumpUp() { _isMoving = false; }

engine::Vec2 PlayerSubmarineComponent::ThrustDirection() const {
    const engine::Entity* target = targetPosition.empty() ? nullptr : entity().find(targetPosition);
    if (!target) return {};
    const engine::Vec2 d = target->position() - entity().position();
    const float length = d.length();
    // A target exactly on the submarine has no direction, and the check avoids dividing by zero.
    return length > 0.0f ? d / length : engine::Vec2{};
}

void PlayerSubmarineComponent::onFixedUpdate() {
    if (_isRotating) {
        // At the default 90 degrees a second, a step of 0.02 s turns each thruster by 1.8 degrees,
        // positive for left and negative for right.
        const float turn = _rotateDirection * rotateSpeed * engine::Time::fixedDeltaTime();
        for (const std::string& path : thrusters) {
            if (engine::Entity* part = Part(path, "thrusters")) part->setLocalRotation(part->localRotation() + turn);
        }
    }
    if (!_isMoving) return;
    for (const std::string& path : dustParticleSystems) {
        engine::Entity* part = Part(path, "dustParticleSystems");
        engine::ParticleEmitter* dust = part ? part->getComponent<engine::ParticleEmitter>() : nullptr;
        // Restarting an emitter on every step is avoided by leaving a playing one alone.
        if (dust && !dust->isPlaying()) dust->play();
    }
    engine::Entity* target = Part(targetPosition, "targetPosition");
    engine::RigidBody2D* body = Body();
    // The offset is not normalised, so distance counts as strength: a target 2 units away with
    // moveSpeed 1 gives an impulse of length 2. An empty targetPosition resolves to the submarine
    // itself and pushes nothing.
    if (target && body) body->addImpulse((target->position() - entity().position()) * moveSpeed);
}

void PlayerSubmarineComponent::StopMovement() {
    // Only the thrust flag is dropped; a turn button still held keeps turning the thrusters.
    _isMoving = false;
    StandStill();
}

void PlayerSubmarineComponent::SetPlayerPosition(engine::Vec2 position) {
    entity().setPosition(position);
    entity().setLocalRotation(0.0f);
    StandStill();
}
