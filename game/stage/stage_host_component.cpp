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
#include "game/app/widget_lookup.h"
#include "game/stage/tiled_stage_map.h"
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

void StageHostComponent::onCreate() {
    std::string name = stageTemplate;
    std::string shown = name;
    if (name.empty()) {
        const int w = world > 0 ? world : GameManager::GetCurrentWorld();
        const int s = stage > 0 ? stage : GameManager::GetCurrentStage();
        const StageTemplateRef campaignStage = GameResourceManager::GetWorldStage(w, s);
        if (!campaignStage) return;  // the registry has logged the missing key
        name = campaignStage.name;
        shown = std::to_string(w) + "-" + std::to_string(s);
        _label = LabelText(w, s);
    }
    if (!engine::TemplateLibrary::exists(name)) {
        engine::Log::error("Stage " + shown + ": no stage template '" + name + "'");
        return;
    }
    _stage = engine::Runtime::current().instantiate(name, &entity());
    engine::Log::info("Stage " + shown + " placed" + (shown == name ? "" : " (" + name + ")"));
}

void StageHostComponent::onStart() {
    engine::Entity* stageRoot = _stage.get();
    if (stageRoot) WorldStageManager::PlayWorldMusic();
    if (!_label.empty() && !stageLabel.empty()) SetWidgetText(entity(), stageLabel, _label);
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
