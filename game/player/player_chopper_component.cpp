/*
 * Flies the chopper by setting its body's velocity directly on each press and release of jump,
 * turning its nose with a tween at the same time. The horizontal speed kept in moveX stays zero
 * until the first press, so a release before then only sinks it. Stopping and placing both level
 * the nose and clear the velocity.
 */
#include "game/player/player_chopper_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tween_manager.h"
#include "game/app/sound_manager.h"

void PlayerChopperComponent::read(engine::FieldReader& reader) {
    PlayerVehicleComponent::read(reader);
    reader.field("moveSpeed", moveSpeed);
}

void PlayerChopperComponent::onEnable() { startRoutine(Rotor()); }

engine::Routine PlayerChopperComponent::Rotor() {
    while (true) {
        SoundManager::Play3DSfx(EnumSound::SfxChopper, &entity());
        co_await engine::WaitSeconds{RotorRepeatSeconds};
    }
}

void PlayerChopperComponent::JumpDown() {
    moveX = moveSpeed;
    if (engine::RigidBody2D* body = Body()) body->setVelocity({moveSpeed, ClimbSpeed});
    Tilt(NoseDegrees);
}

void PlayerChopperComponent::JumpUp() {
    if (engine::RigidBody2D* body = Body()) body->setVelocity({moveX, -ClimbSpeed});
    Tilt(-NoseDegrees);
}

void PlayerChopperComponent::Tilt(float degrees) {
    // One turn at a time: a tween still running would fight the new one.
    engine::Runtime& runtime = engine::Runtime::current();
    if (_tilt != 0) runtime.tweens().kill(_tilt);
    _tilt = engine::Tweens::rotate(&entity(), degrees, TiltSeconds).id();
}

void PlayerChopperComponent::Level() {
    if (_tilt != 0) {
        // Stopping or placing may happen when no runtime is current; the id is then still cleared,
        // so a later Tilt won't try to kill it.
        if (engine::Runtime* runtime = engine::Runtime::currentOrNull()) runtime->tweens().kill(_tilt);
        _tilt = 0;
    }
    // Set after the kill, since a running tween would turn the nose away again.
    entity().setLocalRotation(0.0f);
}

void PlayerChopperComponent::StopMovement() {
    moveX = 0.0f;
    Level();
    StandStill();
}

void PlayerChopperComponent::SetPlayerPosition(engine::Vec2 position) {
    entity().setPosition(position);
    Level();
    // A release between the death and the respawn set it sinking: it comes back at rest.
    StandStill();
}
