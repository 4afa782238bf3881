/*
 * Keeps a boss running at the local player, with direction, facing and speed set anew in each
 * physics step. Whenever the player becomes active after having been hidden, the boss is first
 * moved to a fixed distance on their left. _hasResetPosition remembers that this was done, so it
 * happens once per appearance. Camera shakes come from animation events, apart from the chase.
 */
#include "game/enemies/enemy_boss1_chase_component.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/enemies/enemy_parts.h"
#include "game/player/player_manager.h"
#include "game/player/virtual_camera_manager.h"

namespace {
constexpr const char* kShakeEvent = "ShakeCamera";

// The local player's entity, or nullptr when none is registered.
engine::Entity* LocalPlayer() {
    if (!PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId)) return nullptr;
    return PlayerManager::GetPlayerTransform(ConstantsManager::LocalPlayerId);
}
}  // namespace

void EnemyBoss1ChaseComponent::read(engine::FieldReader& fields) {
    fields.field("rigidbody2D", rigidbody2DPath_);
    fields.field("moveSpeed", moveSpeed);
    fields.field("animator", animatorPath_);
}

void EnemyBoss1ChaseComponent::onCreate() { ResolveParts(); }

void EnemyBoss1ChaseComponent::ResolveParts() {
    engine::Entity& self = entity();
    if (!rigidbody2D) {
        // With no path given, the component's own entity is the holder. Parts already bound are
        // kept, so the second call from onStart fills only the gaps.
        engine::Entity* holder = rigidbody2DPath_.empty() ? &self : EnemyParts::FindEntity(self, rigidbody2DPath_, "rigidbody2D");
        if (holder) rigidbody2D = holder->getComponent<engine::RigidBody2D>();
    }
    if (!animator) {
        engine::Entity* holder = animatorPath_.empty() ? &self : EnemyParts::FindEntity(self, animatorPath_, "animator");
        if (holder) animator = holder->getComponentInChildren<engine::Animator>(true);
    }
}

void EnemyBoss1ChaseComponent::onStart() {
    ResolveParts();
    if (engine::Animator* a = animator.get()) a->setFloat(ConstantsManager::RunAnimator, 1.0f);
}

void EnemyBoss1ChaseComponent::onFixedUpdate() {
    if (!LocalPlayer()) return;
    // Runs before Run, so that direction and facing are worked out from the new position when the
    // boss has just been moved.
    CheckPlayer();
    Run();
}

void EnemyBoss1ChaseComponent::CheckPlayer() {
    engine::Entity* player = LocalPlayer();
    if (!player) return;
    if (!player->activeInHierarchy()) {
        // Arms the next reposition while the player is hidden. Run does not check for this and
        // keeps heading for the hidden player's position.
        _hasResetPosition = false;
        return;
    }
    if (_hasResetPosition) return;
    _hasResetPosition = true;
    ResetPosition();
}

void EnemyBoss1ChaseComponent::ResetPosition() {
    engine::Entity* player = LocalPlayer();
    if (!player) return;
    // Only x changes; the boss keeps its own height even if the player reappears higher or lower.
    entity().setPosition({player->position().x - BehindDistance, entity().position().y});
}

void EnemyBoss1ChaseComponent::Run() {
    engine::Entity* player = LocalPlayer();
    if (!player) return;
    // At exactly equal x this is false, so the boss faces and runs left.
    const bool playerOnRight = player->position().x > entity().position().x;
    // Overwrites both axes, so a scale other than 1 set on this entity is lost at the first step.
    entity().setLocalScale({playerOnRight ? 1.0f : -1.0f, 1.0f});
    if (engine::RigidBody2D* body = rigidbody2D.get()) {
        // Vertical velocity is passed through, leaving gravity and falls to the physics.
        body->setVelocity({playerOnRight ? moveSpeed : -moveSpeed, body->velocity().y});
    }
}

void EnemyBoss1ChaseComponent::ShakeCamera() { VirtualCameraManager::Shake(ShakeDuration); }

bool EnemyBoss1ChaseComponent::onAnimationEvent(const std::string& method) {
    // Returning false reports that the event was not handled here.
    if (method != kShakeEvent) return false;
    ShakeCamera();
    return true;
}
