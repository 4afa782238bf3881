#pragma once
#include <string>
#include <vector>

#include "game/app/asset_ref.h"

namespace engine {
class Entity;
class FieldReader;
}  // namespace engine

// The five stars of a weapon or grenade card or panel, showing its upgrade level.
//
// Scene data names the star sprites and the entity paths of the five star images.
struct LevelStars {
    SpriteRef starOn{"ui:ui/star_full"};
    SpriteRef starOff{"ui:ui/star_empty"};
    std::vector<std::string> starImages{"Stars/Star1", "Stars/Star2", "Stars/Star3", "Stars/Star4", "Stars/Star5"};

    void ReadStars(engine::FieldReader& reader);
    // The first `level` stars of `owner` on, the others off.
    void DrawLevelStars(engine::Entity& owner, int level) const;
};
