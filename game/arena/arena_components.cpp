/*
 * Connects the arena to the engine at start-up through three separate hooks: component types for
 * scene data, the network template with the test resets, and a listener for loaded scenes. Nothing
 * here runs the arena itself; it hands types and callbacks to registries that use them later.
 */
#include "game/arena/arena_components.h"

#include "engine/core/runtime.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "game/app/stage_scope_manager.h"
#include "game/arena/arena_autopilot_component.h"
#include "game/arena/arena_component.h"
#include "game/arena/arena_report.h"
#include "game/arena/menu_arena_component.h"
#include "game/arena/multiplayer_character_component.h"
#include "game/arena/multiplayer_component.h"
#include "game/arena/multiplayer_manager.h"
#include "game/arena/multiplayer_service_manager.h"
#include "game/arena/network_view_component.h"
#include "game/arena/network_view_manager.h"
#include "game/arena/super_sync_component.h"

// The strings are the names scene data uses for these types, so renaming one here means changing
// the scenes that name it.
void RegisterArenaComponents() {
    engine::ComponentRegistry::add<MultiplayerComponent>("MultiplayerComponent");
    engine::ComponentRegistry::add<MenuArenaComponent>("MenuArenaComponent");
    engine::ComponentRegistry::add<ArenaComponent>("ArenaComponent");
    engine::ComponentRegistry::add<MultiplayerCharacterComponent>("MultiplayerCharacterComponent");
    engine::ComponentRegistry::add<SuperSyncComponent>("SuperSyncComponent");
    engine::ComponentRegistry::add<NetworkViewComponent>("NetworkViewComponent");
    engine::ComponentRegistry::add<ArenaAutopilotComponent>("ArenaAutopilotComponent");
}

void RegisterArenaSteps() {
    // The same constant ArenaComponent passes to Instantiate, so the allowed name and the spawned
    // name cannot drift apart.
    NetworkViewManager::AllowTemplate(ArenaComponent::CharacterTemplate);
    // Nothing of the arena lives for one stage; tests start without a connection, room or report.
    StageScopeManager::Add(
        "Arena", {},
        [] {
            MultiplayerServiceManager::ResetForTests();
            MultiplayerManager::ResetForTests();
            ArenaReport::ResetForTests();
        },
        /*inArena=*/false);
}

// The listener passes on the name of each loaded scene without filtering; whether it matters to a
// room is left to MultiplayerServiceManager.
void RegisterArenaSceneSync(engine::Runtime& runtime) {
    runtime.scenes().addLoadedListener([](const std::string& name) { MultiplayerServiceManager::SceneLoaded(name); });
}
