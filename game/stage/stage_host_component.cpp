#include "game/stage/stage_host_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/render/camera2d.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/template_library.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/app/game_resource_manager.h"
#include "game/stage/tiled_stage_map.h"

void StageHostComponent::read(engine::FieldReader& reader) {
    reader.field("world", world);
    reader.field("stage", stage);
    reader.field("stageTemplate", stageTemplate);
}

void StageHostComponent::onCreate() {
    if (!stageTemplate.empty()) {
        if (!engine::TemplateLibrary::exists(stageTemplate)) {
            engine::Log::error("No stage template '" + stageTemplate + "'");
            return;
        }
        _stage = engine::Runtime::current().instantiate(stageTemplate, &entity());
        engine::Log::info("Stage " + stageTemplate + " placed");
        return;
    }
    const int w = world > 0 ? world : GameManager::GetCurrentWorld();
    const int s = stage > 0 ? stage : GameManager::GetCurrentStage();
    const StageTemplateRef stageTemplate = GameResourceManager::GetWorldStage(w, s);
    if (!stageTemplate) return;  // the registry has logged the missing key
    if (!engine::TemplateLibrary::exists(stageTemplate.name)) {
        engine::Log::error("Stage " + std::to_string(w) + "-" + std::to_string(s) + ": no stage template '" +
                           stageTemplate.name + "'");
        return;
    }
    _stage = engine::Runtime::current().instantiate(stageTemplate.name, &entity());
    engine::Log::info("Stage " + std::to_string(w) + "-" + std::to_string(s) + " placed (" + stageTemplate.name + ")");
}

void StageHostComponent::onStart() {
    engine::Entity* stageRoot = _stage.get();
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
