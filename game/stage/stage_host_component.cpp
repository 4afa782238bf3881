/*
 * Builds a stage and its player detached from the scene, then places them and sets the scene up
 * around them. The work is split over the component's life: building happens in onSceneBuilt,
 * adoption by the runtime in onCreate, and positions, camera, music and label in onStart, when
 * both entities are in place. The map component on the stage's root supplies the player template,
 * the start and the bounds.
 */
#include "game/stage/stage_host_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/render/camera2d.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/template_library.h"
#include "game/app/game_manager.h"
#include "game/app/game_resource_manager.h"
#include "game/app/widget_lookup.h"
#include "game/stage/tiled_stage_map.h"
#include "game/stage/world_stage_build.h"
#include "game/stage/world_stage_manager.h"

void StageHostComponent::read(engine::FieldReader& reader) {
    reader.field("world", world);
    reader.field("stage", stage);
    reader.field("stageTemplate", stageTemplate);
    reader.field("stageLabel", stageLabel);
}

std::string StageHostComponent::LabelText(int world, int stage) {
    return "World " + std::to_string(world) + "-" + std::to_string(stage);
}

std::pair<int, int> StageHostComponent::WorldAndStage() const {
    // World and stage fall back separately, so a host with world 2 and stage 0 plays the current
    // stage number of world 2.
    return {world > 0 ? world : GameManager::GetCurrentWorld(), stage > 0 ? stage : GameManager::GetCurrentStage()};
}

std::unique_ptr<engine::Entity> StageHostComponent::BuildStage() const {
    const auto [w, s] = WorldAndStage();
    // An explicit template bypasses the resource registry; the world and stage numbers are still
    // passed along.
    if (!stageTemplate.empty()) return BuildWorldStage(w, s, StageTemplateRef{stageTemplate});
    return BuildWorldStage(w, s, GameResourceManager::GetWorldStage(w, s));
}

void StageHostComponent::onSceneBuilt() {
    // Exceptions are left to pass through, because the scene build must see them to refuse the
    // load.
    _built = BuildStage();
    _builtPlayer = BuildPlayer(*_built);
}

std::unique_ptr<engine::Entity> StageHostComponent::BuildPlayer(const engine::Entity& builtStage) {
    const StageMapComponent* map = builtStage.getComponent<StageMapComponent>();
    if (map && map->isArena) return nullptr;
    // A stage root without a map component still gets a player, the default one.
    const std::string player = map ? map->playerTemplate : StageMapComponent::DefaultPlayerTemplate;
    if (!engine::TemplateLibrary::exists(player)) throw engine::ContentError("No player template '" + player + "'");
    std::unique_ptr<engine::Entity> built = engine::TemplateLibrary::build(player);
    // Named as the scene would name it: "Soldier", "Chopper".
    built->setName(player.substr(player.rfind('/') + 1));
    return built;
}

void StageHostComponent::onCreate() {
    // A host made outside a scene load (a template placed at run time) builds its stage now.
    if (!_built) {
        try {
            _built = BuildStage();
            _builtPlayer = BuildPlayer(*_built);
        } catch (const std::exception& e) {
            engine::Log::error(e.what());
            // No load is left to refuse at this point, so the host stays without a stage and
            // onStart finds nothing to set up.
            return;
        }
    }
    const auto [w, s] = WorldAndStage();
    const std::string shown = std::to_string(w) + "-" + std::to_string(s);
    // A stage with its own template gets no label, which keeps onStart from writing a campaign
    // number on it.
    if (stageTemplate.empty()) _label = LabelText(w, s);
    // Copied before the move below empties _built; the log line needs it afterwards.
    const std::string name = _built->name();
    _stage = engine::Runtime::current().adopt(std::move(_built), &entity());
    engine::Log::info("Stage " + (stageTemplate.empty() ? shown : stageTemplate) + " placed (" + name + ")");
    if (_builtPlayer) _player = engine::Runtime::current().adopt(std::move(_builtPlayer));
}

void StageHostComponent::onStart() {
    if (!stageLabel.empty() && !_label.empty()) SetWidgetText(entity(), stageLabel, _label);
    engine::Entity* stageRoot = _stage.get();
    if (stageRoot) WorldStageManager::PlayWorldMusic();
    const StageMapComponent* map = stageRoot ? stageRoot->getComponent<StageMapComponent>() : nullptr;
    if (!map) return;
    // The loader puts the start first in this list and the checkpoints after it, so the front is
    // where play begins.
    if (engine::Entity* player = _player.get(); player && !map->respawnPoints.empty()) {
        player->setPosition(map->respawnPoints.front());
    }
    if (engine::Camera2D* camera = engine::Camera2D::main()) {
        camera->useBounds = true;
        camera->boundsMin = map->boundsMin;
        camera->boundsMax = map->boundsMax;
        // Comes last, after the player has moved and the bounds are set, so the camera jumps
        // straight to its final place.
        camera->snapToTarget();
    }
}
