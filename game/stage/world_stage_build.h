#pragma once
#include <memory>

#include "game/app/asset_ref.h"

namespace engine {
class Entity;
}

// The stage a game scene hosts for a world and stage, built detached from the template that the
// registry's record names: what the stage host places and what check-content tries for every
// record. Throws engine::ContentError naming the world and stage and what is missing or broken
// (no record, a template that does not exist, a map or template that does not build).
std::unique_ptr<engine::Entity> BuildWorldStage(int world, int stage, const StageTemplateRef& stageTemplate);
