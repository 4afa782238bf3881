#include "game/enemies/training_dummy_component.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "game/app/constants_manager.h"

engine::Routine TrainingDummyComponent::Move() { co_return; }

engine::Routine TrainingDummyComponent::NonStopAttackCoroutine() {
    co_await engine::WaitSeconds{attackDelay};
    FacePlayer();
    ++wobbles_;
    if (engine::Animator* wobble = animator.get(); wobble && wobble->hasParameter(ConstantsManager::AttackAnimator)) {
        wobble->setTrigger(ConstantsManager::AttackAnimator);
    }
    // A new cycle only while the dummy still stands; a knocked-down one stops.
    if (entity().activeInHierarchy()) startRoutine(NonStopAttackCoroutine());
}
