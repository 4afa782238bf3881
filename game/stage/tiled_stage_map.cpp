/*
 * Fills the stage-wide map data from scene fields, with the presence of a goal derived from
 * reading its position.
 */
#include "game/stage/tiled_stage_map.h"

#include "engine/scene/field_reader.h"

void StageMapComponent::read(engine::FieldReader& reader) {
    reader.field("mapFile", mapFile);
    reader.field("respawnPoints", respawnPoints);
    reader.field("boundsMin", boundsMin);
    reader.field("boundsMax", boundsMax);
    reader.field("playerTemplate", playerTemplate);
    reader.field("isArena", isArena);
    // The read stands left of || so that it still runs when hasGoal is already true.
    hasGoal = reader.field("goalPosition", goalPosition) || hasGoal;
}
