/*
 * Reads the star sprite names and image paths from scene data and hands them, with a level, to
 * DrawStars.
 */
#include "game/armory/screens/level_stars.h"

#include "engine/scene/field_reader.h"
#include "game/armory/screens/armory_widgets.h"

void LevelStars::ReadStars(engine::FieldReader& reader) {
    reader.field("starOn", starOn.name);
    reader.field("starOff", starOff.name);
    reader.field("starImages", starImages);
}

void LevelStars::DrawLevelStars(engine::Entity& owner, int level) const {
    DrawStars(owner, starImages, level, starOn, starOff);
}
