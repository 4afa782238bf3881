/*
 * Puts a timed run before the leap, using the animation floats and the killer collider to mark the
 * phases. OnAttackStart undoes what the previous leap left on.
 */
#include "game/enemies/enemy13_component.h"

#include "engine/animation/animator.h"
#include "game/app/constants_manager.h"
#include "game/enemies/enemy_actions.h"

void Enemy13Component::OnAttackStart() {
    SetPlayerKillerEnabled(false);
    SetPose(ConstantsManager::JumpAnimator, 0.0f);
}

engine::Routine Enemy13Component::AttackCoroutine() {
    co_await engine::WaitSeconds{attackDelay};
    SetPose(ConstantsManager::RunAnimator, 1.0f);
    FacePlayer();
    SetPlayerKillerEnabled(true);
    RunTowardPlayer();
    co_await engine::WaitSeconds{RunSeconds};
    SetPose(ConstantsManager::RunAnimator, 0.0f);
    SetPose(ConstantsManager::JumpAnimator, 1.0f);
    // The player may have passed the enemy during the run, so facing and direction are both taken
    // again before the leap.
    FacePlayer();
    Leap(EnemyActions::DirectionToPlayer(*this));
    co_await engine::NextFrame{};
}

void Enemy13Component::SetPose(const char* parameter, float value) {
    if (engine::Animator* a = animator.get()) a->setFloat(parameter, value);
}
