#include "game/stage/stage_host_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/render/camera2d.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/app/game_resource_manager.h"
#include "game/stage/tiled_stage_map.h"
#include "game/stage/world_stage_build.h"
#include "game/stage/world_stage_manager.h"

void StageHostComponent::read(engine::FieldReader& reader) {
    reader.field("world", world);
    reader.field("stage", stage);
    reader.field("stageTemplate", stageTemplate);
}

std::pair<int, int> StageHostComponent::WorldAndStage() const {
    return {world > 0 ? world : GameManager::GetCurrentWorld(), stage > 0 ? stage : GameManager::GetCurrentStage()};
}

std::unique_ptr<engine::Entity> StageHostComponent::BuildStage() const {
    const auto [w, s] = WorldAndStage();
    if (!stageTemplate.empty()) return BuildWorldStage(w, s, StageTemplateRef{stageTemplate});
    return BuildWorldStage(w, s, GameResourceManager::GetWorldStage(w, s));
}

void StageHostComponent::onSceneBuilt() { _built = BuildStage(); }

void StageHostComponent::onCreate() {
    // A host made outside a scene load (a template placed at run time) builds its stage now.
    if (!_built) {
        try {
            _built = BuildStage();
        } catch (const std::exception& e) {
            engine::Log::error(e.what());
            return;
        }
    }
    const auto [w, s] = WorldAndStage();
    const std::string name = _built->name();
    _stage = engine::Runtime::current().adopt(std::move(_built), &entity());
    engine::Log::info("Stage " + std::to_string(w) + "-" + std::to_string(s) + " placed (" + name + ")");
}

void StageHostComponent::onStart() {
    engine::Entity* stageRoot = _stage.get();
    if (stageRoot) WorldStageManager::PlayWorldMusic();
    const StageMapComponent* map = stageRoot ? stageRoot->getComponent<StageMapComponent>() : nullptr;
    if (!map) return;
    if (engine::Entity* soldier = engine::Runtime::current().findWithTag(ConstantsManager::PlayerTag);
        soldier && !map->respawnPoints.empty()) {
        soldier->setPosition(map->respawnPoints.front());
    }
    if (engine::Camera2D* camera = engine::Camera2D::main()) {
        camera->useBounds = true;
        camera->boundsMin = map->boundsMin;
        camera->boundsMax = map->boundsMax;
        camera->snapToTarget();
    }
}
