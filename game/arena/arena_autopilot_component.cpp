/*
 * Drives the local character by turning elapsed time into leg and jump counts and sending commands
 * only when a count changes, so the pattern does not depend on the frame rate.
 */
#include "game/arena/arena_autopilot_component.h"

#include "engine/time/time.h"
#include "game/app/constants_manager.h"
#include "game/player/player_input_component.h"

void ArenaAutopilotComponent::onUpdate() {
    _time += engine::Time::deltaTime();
    const int leg = static_cast<int>(_time / LegSeconds);
    if (leg != _leg) {
        // Even legs run right: at 1.6 s the leg is 1, so right is released and left pressed.
        const bool right = leg % 2 == 0;
        PlayerInputComponent::Send(right ? ConstantsManager::MoveLeftUp : ConstantsManager::MoveRightUp);
        PlayerInputComponent::Send(right ? ConstantsManager::MoveRightDown : ConstantsManager::MoveLeftDown);
        _leg = leg;
    }
    const int jumps = static_cast<int>(_time / JumpEverySeconds);
    if (jumps != _jumps) {
        PlayerInputComponent::Send(ConstantsManager::JumpDown);
        PlayerInputComponent::Send(ConstantsManager::JumpUp);
        _jumps = jumps;
    }
}

// Releases both directions, since either may be held when the component stops.
void ArenaAutopilotComponent::onDisable() {
    PlayerInputComponent::Send(ConstantsManager::MoveLeftUp);
    PlayerInputComponent::Send(ConstantsManager::MoveRightUp);
}
