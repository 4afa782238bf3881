/*
 * Links the arena lobby and the menu through one static set of slots. Connect goes to the
 * registered connection component if it is still alive, and ShowSettings runs the step the menu
 * registered or falls back to loading the menu. Both slots start empty, so each call checks its
 * slot when it is used.
 */
#include "game/arena/multiplayer_manager.h"

#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "game/app/constants_manager.h"
#include "game/app/transition_manager.h"
#include "game/arena/arena_report.h"

namespace {
struct Slots {
    engine::Ref<IMultiplayerComponent> component;
    std::function<void()> showSettings;
};
Slots& slots() {
    static Slots s;
    return s;
}
}  // namespace

void MultiplayerManager::SetMultiplayerComponent(engine::Ref<IMultiplayerComponent> component) {
    slots().component = component;
}

void MultiplayerManager::Connect() {
    if (IMultiplayerComponent* component = slots().component.get()) {
        component->Connect();
        return;
    }
    engine::Log::error("The arena cannot be reached: this scene has no multiplayer connection component");
}

void MultiplayerManager::SetShowSettingsStep(std::function<void()> step) { slots().showSettings = std::move(step); }

void MultiplayerManager::ShowSettings() {
    ArenaReport::NoteSettingsShown();
    if (slots().showSettings) {
        slots().showSettings();
        return;
    }
    engine::Log::info("The settings tab was asked for; the menu has not said how to show it, so the menu is loaded");
    // Without a runtime there is nothing to load with, and a game already in the menu scene does
    // not load it again.
    engine::Runtime* runtime = engine::Runtime::currentOrNull();
    if (runtime && runtime->scenes().currentSceneName() != ConstantsManager::MenuScene) TransitionManager::LoadMenu();
}

void MultiplayerManager::ResetForTests() { slots() = Slots{}; }
