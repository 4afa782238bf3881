#pragma once
#include <string>

namespace engine {

// Implemented by the component that draws an entity's sprite, so the animator can
// show a clip's frames without knowing how they are drawn.
class ISpriteTarget {
public:
    virtual ~ISpriteTarget() = default;
    virtual void setSpriteName(const std::string& spriteName) = 0;
};

}  // namespace engine
