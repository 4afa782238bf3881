/*
 * Keeps one process-wide weak reference to the current hint display and passes requests through
 * it. Each registration replaces the last, and a new display is not told of hints requested
 * earlier.
 */
#include "game/stage/tutorial_manager.h"

namespace {
// A function-local static is built on first use, so registration does not depend on static
// initialisation order.
engine::Ref<IInputTutorialComponent>& registered() {
    static engine::Ref<IInputTutorialComponent> component;
    return component;
}
}  // namespace

void TutorialManager::SetInputTutorialComponent(engine::Ref<IInputTutorialComponent> inputTutorialComponent) {
    registered() = inputTutorialComponent;
}

bool TutorialManager::HasInputTutorialComponent() { return static_cast<bool>(registered()); }

void TutorialManager::ShowTutorial(EnumTutorial kind) {
    if (IInputTutorialComponent* component = registered().get()) component->ShowTutorial(kind);
}

void TutorialManager::HideTutorial(EnumTutorial kind) {
    if (IInputTutorialComponent* component = registered().get()) component->HideTutorial(kind);
}

void TutorialManager::ResetForTests() { registered().reset(); }
