#pragma once
#include <optional>
#include <string>

#include "engine/animation/animator_controller.h"

namespace engine {

// The animations listed in the generated sprite atlases (<assets>/art/<atlas>.json).
class AtlasAnimations {
public:
    // The named animation of one atlas, or of whichever atlas has it when `atlas` is empty.
    // Throws ContentError when the atlas or the animation does not exist.
    static SpriteClip find(const std::string& atlas, const std::string& animation);
    static void clearCache();
};

}  // namespace engine
