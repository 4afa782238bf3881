/*
 * Builds a stage entity from its template and hands ownership to the caller. The two checks come
 * before the build so that a missing record and a missing template get their own messages.
 */
#include "game/stage/world_stage_build.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/template_library.h"

std::unique_ptr<engine::Entity> BuildWorldStage(int world, int stage, const StageTemplateRef& stageTemplate) {
    const std::string which = "Stage " + std::to_string(world) + "-" + std::to_string(stage);
    if (!stageTemplate) throw engine::ContentError(which + ": the registry has no stage template for it");
    if (!engine::TemplateLibrary::exists(stageTemplate.name)) {
        throw engine::ContentError(which + ": no stage template '" + stageTemplate.name + "'");
    }
    std::unique_ptr<engine::Entity> built;
    try {
        built = engine::TemplateLibrary::build(stageTemplate.name);
    } catch (const std::exception& e) {
        // Rethrown as ContentError whatever the standard exception was, so callers catch one type
        // and still see the cause.
        throw engine::ContentError(which + " (" + stageTemplate.name + "): " + e.what());
    }
    // The name carries the template's name plus a suffix, not the world and stage numbers.
    built->setName(stageTemplate.name + "(Clone)");
    return built;
}
