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

void StageHostComponent::read(engine::FieldReader& reader) {
    reader.field("world", world);
    reader.field("stage", stage);
    reader.field("stageTemplate", stageTemplate);
    reader.field("stageLabel", stageLabel);
}

void StageHostComponent::onCreate() {
    std::string name = stageTemplate;
    std::string shown = name;
    if (name.empty()) {
        const int w = world > 0 ? world : GameManager::GetCurrentWorld();
        const int s = stage > 0 ? stage : GameManager::GetCurrentStage();
        const StageTemplateRef campaignStage = GameResourceManager::GetWorldStage(w, s);
        name = campaignStage ? campaignStage.name : "";  // the registry has logged a missing key
        shown = std::to_string(w) + "-" + std::to_string(s);
        _label = "World " + shown;
    }
    if (!name.empty() && !engine::TemplateLibrary::exists(name)) {
        engine::Log::error("Stage " + shown + ": no stage template '" + name + "'");
    } else if (!name.empty()) {
        _stage = engine::Runtime::current().instantiate(name, &entity());
        engine::Log::info("Stage " + shown + " placed" + (shown == name ? "" : " (" + name + ")"));
    }
    PlacePlayer();
}

void StageHostComponent::PlacePlayer() {
    const StageMapComponent* map = _stage ? _stage->getComponent<StageMapComponent>() : nullptr;
    const std::string player = map ? map->playerTemplate : StageMapComponent::DefaultPlayerTemplate;
    if (!engine::TemplateLibrary::exists(player)) {
        engine::Log::error("No player template '" + player + "'");
        return;
    }
    _player = engine::Runtime::current().instantiate(player);
    // Named as the scene would name it: "Soldier", "Chopper".
    if (engine::Entity* placed = _player.get()) placed->setName(player.substr(player.rfind('/') + 1));
}

void StageHostComponent::onStart() {
    if (!stageLabel.empty() && !_label.empty()) SetWidgetText(entity(), stageLabel, _label);
    engine::Entity* stageRoot = _stage.get();
    const StageMapComponent* map = stageRoot ? stageRoot->getComponent<StageMapComponent>() : nullptr;
    if (!map) return;
    if (engine::Entity* player = _player.get(); player && !map->respawnPoints.empty()) {
        player->setPosition(map->respawnPoints.front());
    }
    if (engine::Camera2D* camera = engine::Camera2D::main()) {
        camera->useBounds = true;
        camera->boundsMin = map->boundsMin;
        camera->boundsMax = map->boundsMax;
        camera->snapToTarget();
    }
}
