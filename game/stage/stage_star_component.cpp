/*
 * Fills a row of star images for one world-map stage. read() must come before onStart(), since
 * ShowStars() uses the names and paths it stored; ShowStars() sets each image's sprite, then draws
 * it.
 */
#include "game/stage/stage_star_component.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/field_reader.h"
#include "game/stage/world_stage_manager.h"

void StageStarComponent::read(engine::FieldReader& reader) {
    reader.field("world", world);
    reader.field("stage", stage);
    reader.field("starOn", starOn);
    reader.field("starOFf", starOFf);
    std::vector<std::string> paths;
    if (reader.field("starImages", paths)) {
        // Extra paths are ignored; images without one keep their path and Draw skips empty ones.
        for (std::size_t index = 0; index < paths.size() && index < starImages.size(); ++index) {
            starImages[index].path = paths[index];
        }
    }
}

void StageStarComponent::onStart() { ShowStars(); }

void StageStarComponent::ShowStars() {
    for (ImageWidget& image : starImages) image.sprite = starOFf;
    const int lit = std::min<int>(WorldStageManager::GetStageStar(world, stage), static_cast<int>(starImages.size()));
    for (int index = 0; index < lit; ++index) starImages[index].sprite = starOn;
    for (const ImageWidget& image : starImages) Draw(entity(), image);
}
